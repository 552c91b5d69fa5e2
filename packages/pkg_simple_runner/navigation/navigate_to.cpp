/*
 * Replaces pages on the stacked navigator and records on each new page the route it was built for,
 * so currentRouteName can read that route back from the current widget.
 */
#include "pkg_simple_runner/navigation/navigate_to.h"

#include "pkg_simple_runner/navigation/route_map.h"

#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_state_management/extensions/read_context.h"

#include "ks_platform/exception.h"

#include <QStackedWidget>

namespace ks
{
namespace
{

constexpr const char* kRouteProperty = "ks_route";

} // namespace

void navigateTo(const QObject*, const QString& route)
{
    QStackedWidget* navigator = navigatorKey;
    if (!navigator)
        throw Exception("Cannot navigate to \"" + route.toStdString() + "\": the window has no navigator");
    const auto routes = read<RouteMap>(navigator);
    const RouteMap::Builder* builder = routes->find(route);
    if (!builder)
        throw Exception("Cannot navigate to \"" + route.toStdString() + "\": the route map has no such route");

    QWidget* previous = navigator->currentWidget();
    // All lookups and the build happen before the stack changes, so any of the three failures
    // leaves the previous page showing.
    QWidget* page = (*builder)(navigator);
    if (!page)
        throw Exception("Cannot navigate to \"" + route.toStdString() + "\": its builder gave no page");
    page->setProperty(kRouteProperty, route);
    navigator->addWidget(page);
    navigator->setCurrentWidget(page);
    // The new page is made current before the old one is removed, so the stack never shows an
    // empty state. deleteLater defers the deletion until control returns to the event loop, and
    // the guard keeps a builder that returns the current page from deleting it.
    if (previous && previous != page) {
        navigator->removeWidget(previous);
        previous->hide();
        previous->deleteLater();
    }
}

QString currentRouteName()
{
    QStackedWidget* navigator = navigatorKey;
    if (!navigator || !navigator->currentWidget())
        return {};
    return navigator->currentWidget()->property(kRouteProperty).toString();
}

} // namespace ks
