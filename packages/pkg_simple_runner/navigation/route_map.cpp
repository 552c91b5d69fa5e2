/*
 * Keeps routes in a vector that is searched linearly, so each lookup costs one string comparison
 * per route and insertion order is preserved.
 */
#include "pkg_simple_runner/navigation/route_map.h"

namespace ks
{

RouteMap::RouteMap(std::initializer_list<std::pair<QString, Builder>> routes)
{
    // Duplicate names in the list are resolved by set: the later builder replaces the earlier one
    // at the earlier position.
    for (const auto& [name, builder] : routes)
        set(name, builder);
}

void RouteMap::set(const QString& name, Builder builder)
{
    for (auto& [existing, existingBuilder] : m_routes) {
        if (existing == name) {
            existingBuilder = std::move(builder);
            return;
        }
    }
    m_routes.emplace_back(name, std::move(builder));
}

const RouteMap::Builder* RouteMap::find(const QString& name) const
{
    for (const auto& [existing, builder] : m_routes) {
        if (existing == name)
            return &builder;
    }
    return nullptr;
}

QStringList RouteMap::names() const
{
    QStringList names;
    for (const auto& route : m_routes)
        names.push_back(route.first);
    return names;
}

} // namespace ks
