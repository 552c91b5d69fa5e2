/*
 * Base clickable surface for the kit's buttons: fixed size, hover tracking, a focus mark in the
 * text colour and key presses handled by KSPressKeys. Its label and description getters become the
 * accessible name and description, set once the button is polished and again on a theme or
 * language change.
 */
#include "pkg_widgets/buttons/ks_button_surface.h"

#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_press_keys.h"

#include <QFocusEvent>

namespace ks
{

KSButtonSurface::KSButtonSurface(QWidget* parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    // A button's roles would make the texts inside take the palette's button text; they take their
    // own text colour (or the surrounding one) instead.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KSFocusMark::attach(this, [this] { return focusMarkShape(); });
    KSPressKeys::attach(this);
}

KSFocusMark::Shape KSButtonSurface::focusMarkShape() const
{
    return {.color = palette().color(QPalette::WindowText)};
}

void KSButtonSurface::setLabel(KSTextGetter label)
{
    m_label = std::move(label);
    refreshName();
}

void KSButtonSurface::setDescription(KSTextGetter description)
{
    m_description = std::move(description);
    refreshName();
}

void KSButtonSurface::refreshName()
{
    // Until the button is polished nothing is set, so setters called during construction leave the
    // name for a later refresh.
    if (!testAttribute(Qt::WA_WState_Polished))
        return;
    if (m_label)
        setAccessibleName(m_label());
    if (m_description)
        setAccessibleDescription(m_description());
}

bool KSButtonSurface::event(QEvent* event)
{
    return refreshAfter(
        event, KSRefreshOn::themeAndLanguage, [&] { return QAbstractButton::event(event); }, [this] { refreshName(); });
}

void KSButtonSurface::focusInEvent(QFocusEvent* event)
{
    // Only tab, backtab and shortcut focus count as keyboard focus; a mouse click or window
    // activation clears it.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

} // namespace ks
