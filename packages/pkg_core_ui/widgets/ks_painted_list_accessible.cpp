/*
 * Keeps the accessible items of a painted list in a map from the subclass's key to the id Qt
 * registered, so repeated lookups give one object; an item found invalid or dropped by Qt is
 * deleted and made anew, and the destructor deletes whatever remains.
 */
#include "pkg_core_ui/widgets/ks_painted_list_accessible.h"

#include <algorithm>

namespace ks
{

KSPaintedListAccessible::KSPaintedListAccessible(QWidget* list)
    : QAccessibleWidget(list, QAccessible::List)
{ }

KSPaintedListAccessible::~KSPaintedListAccessible()
{
    // The map holds ids, not pointers: the registered items belong to Qt's registry, so each is
    // deleted through it.
    for (const auto& [key, id] : m_items)
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* KSPaintedListAccessible::kept(std::size_t key,
                                                    const std::function<QAccessibleInterface*()>& make) const
{
    // A kept id whose item Qt no longer has, or whose item has turned invalid, is deleted and
    // erased before a new one is made.
    if (const auto found = m_items.find(key); found != m_items.end()) {
        QAccessibleInterface* item = QAccessible::accessibleInterface(found->second);
        if (item && item->isValid())
            return item;
        QAccessible::deleteAccessibleInterface(found->second);
        m_items.erase(found);
    }
    QAccessibleInterface* item = make();
    m_items.emplace(key, QAccessible::registerAccessibleInterface(item));
    return item;
}

void KSPaintedListAccessible::forgetIf(const std::function<bool(std::size_t, QAccessibleInterface*)>& drop) const
{
    // Erasing gives the next entry, so the walk goes on without skipping one.
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (!drop(it->first, QAccessible::accessibleInterface(it->second))) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it->second);
        it = m_items.erase(it);
    }
}

void KSPaintedListAccessible::childrenChanged(QAccessibleInterface* list, int firstNew, bool reordered)
{
    if (reordered) {
        QAccessibleEvent event(list->object(), QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
        return;
    }
    // A negative firstNew counts from 0; with firstNew 3 and five children, children 3 and 4 are
    // told as created.
    for (int index = std::max(firstNew, 0); index < list->childCount(); ++index) {
        if (QAccessibleInterface* item = list->child(index)) {
            QAccessibleEvent event(item, QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&event);
        }
    }
}

} // namespace ks
