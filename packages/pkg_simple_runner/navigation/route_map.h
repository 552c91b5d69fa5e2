#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace ks
{

// The window's routes: route name to the function that builds its page, in insertion order.
class RouteMap
{
public:
    // Builds the page of a route; `context` is the navigator the page will be shown in, from
    // which the page can read the provider tree.
    using Builder = std::function<QWidget*(QWidget* context)>;

    RouteMap() = default;
    RouteMap(std::initializer_list<std::pair<QString, Builder>> routes);

    // Adds the route, or replaces the builder of a route of the same name where it stands.
    void set(const QString& name, Builder builder);
    // The builder of `name`, or null.
    const Builder* find(const QString& name) const;
    bool contains(const QString& name) const { return find(name) != nullptr; }
    QStringList names() const;

private:
    std::vector<std::pair<QString, Builder>> m_routes;
};

} // namespace ks
