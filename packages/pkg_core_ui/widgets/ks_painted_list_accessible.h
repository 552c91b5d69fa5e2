#pragma once

#include <QAccessibleWidget>

#include <cstddef>
#include <functional>
#include <unordered_map>

namespace ks
{

// A list whose items a widget paints (the lines of a log, the steps of a trail) as screen readers
// see it. The items are made when a reader asks for them and kept under a key the subclass
// chooses, so an item stays the same object while it is valid; all go with the list's interface.
// Subclasses tell the keying, the count of items and which one is at a point.
class KSPaintedListAccessible : public QAccessibleWidget
{
public:
    ~KSPaintedListAccessible() override;

protected:
    explicit KSPaintedListAccessible(QWidget* list);

    // The item kept under `key` while it is valid, else the one `make` gives, registered and kept.
    // `make` may forget items itself.
    QAccessibleInterface* kept(std::size_t key, const std::function<QAccessibleInterface*()>& make) const;
    // Deletes the items for which `drop(key, item)` answers true (item null where Qt dropped it).
    void forgetIf(const std::function<bool(std::size_t, QAccessibleInterface*)>& drop) const;
    std::size_t keptCount() const { return m_items.size(); }

    // Tells a listening screen reader that the items of `list` changed: with `reordered`, every
    // item may be another; else the items from `firstNew` on are new.
    static void childrenChanged(QAccessibleInterface* list, int firstNew, bool reordered);

private:
    // Key -> the registered item.
    mutable std::unordered_map<std::size_t, QAccessible::Id> m_items;
};

} // namespace ks
