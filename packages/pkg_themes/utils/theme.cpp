/*
 * Keeps the application's theme data and the per-widget overrides in function-local statics. of()
 * walks QObject parents to the nearest override and otherwise returns current(). override and
 * clearOverride send PaletteChange to the host and all its descendant widgets so they re-read the
 * theme.
 */
#include "pkg_themes/utils/theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>

#include <memory>

namespace ks
{

namespace
{

// Empty until setCurrent is first called; until then current() falls back to
// ThemeData::standardLight().
std::shared_ptr<const ThemeData>& currentData()
{
    static std::shared_ptr<const ThemeData> data;
    return data;
}

// Keyed by host pointer. Shared pointers keep each returned reference alive until that entry is
// replaced or removed.
QHash<const QObject*, std::shared_ptr<const ThemeData>>& overrides()
{
    static QHash<const QObject*, std::shared_ptr<const ThemeData>> map;
    return map;
}

void notifyTree(QWidget* host)
{
    QEvent event(QEvent::PaletteChange);
    QCoreApplication::sendEvent(host, &event);
    // findChildren searches recursively by default, so every descendant widget gets its own event
    // after the host.
    for (QWidget* child : host->findChildren<QWidget*>()) {
        QEvent childEvent(QEvent::PaletteChange);
        QCoreApplication::sendEvent(child, &childEvent);
    }
}

} // namespace

const ThemeData& Theme::of(const QObject* widget)
{
    const auto& map = overrides();
    // Skips the parent walk when no override exists.
    if (!map.isEmpty()) {
        for (const QObject* object = widget; object; object = object->parent()) {
            const auto found = map.constFind(object);
            if (found != map.constEnd())
                return **found;
        }
    }
    return current();
}

const ThemeData& Theme::current()
{
    const auto& data = currentData();
    return data ? *data : ThemeData::standardLight();
}

void Theme::override(QWidget* host, const ThemeData& data)
{
    if (!host)
        return;
    auto& map = overrides();
    // Connects `destroyed` only on a host's first override, so repeated overrides never stack
    // connections. The entry is dropped when the host dies.
    if (!map.contains(host))
        QObject::connect(host, &QObject::destroyed, [host] { overrides().remove(host); });
    // Inserting replaces an earlier entry for the host, which releases the old data and
    // invalidates references to it.
    map.insert(host, std::make_shared<const ThemeData>(data));
    notifyTree(host);
}

void Theme::clearOverride(QWidget* host)
{
    // Sends events only if an override was actually removed.
    if (host && overrides().remove(host) > 0)
        notifyTree(host);
}

void Theme::setCurrent(const ThemeData& data)
{
    // Replaces the shared data and releases the previous one. No event is sent from here.
    currentData() = std::make_shared<const ThemeData>(data);
}

} // namespace ks
