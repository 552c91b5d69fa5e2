#include "pkg_pubspec/models/path_dependency.h"

namespace ks
{

PathDependency::PathDependency(std::string name, std::optional<UriText> path)
    : KeyValue(std::move(name), false, std::move(path))
{ }

std::string PathDependency::sortKey() const
{
    return "2: " + key();
}

void PathDependency::toJson(nlohmann::ordered_json& map) const
{
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["path"] = value() ? value()->toString() : std::string();
    map[key()] = entry;
}

} // namespace ks
