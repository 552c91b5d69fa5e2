/*
 * Places a painted part under its owner widget for screen readers: the owner's window handle, null
 * once the owner is gone, and the owner's interface as parent.
 */
#include "pkg_core_ui/widgets/ks_painted_part_accessible.h"

#include <QWindow>

namespace ks
{

KSPaintedPartAccessible::KSPaintedPartAccessible(QWidget* owner)
    : m_owner(owner)
{ }

QWindow* KSPaintedPartAccessible::window() const
{
    return m_owner && m_owner->window() ? m_owner->window()->windowHandle() : nullptr;
}

QAccessibleInterface* KSPaintedPartAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(m_owner.data());
}

} // namespace ks
