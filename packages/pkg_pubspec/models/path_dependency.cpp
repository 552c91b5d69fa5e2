/*
 * Describes a dependency on a local folder, keeping the folder's text exactly as written.
 */
#include "pkg_pubspec/models/path_dependency.h"

namespace ks
{

PathDependency::PathDependency(std::string name, std::optional<UriText> path)
    : KeyValue(std::move(name), false, std::move(path))
{ }

std::string PathDependency::sortKey() const
{
    // Compared as text, every "1: " key sorts before every "2: " key, whatever the package names.
    return "2: " + key();
}

nlohmann::ordered_json PathDependency::description() const
{
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["path"] = value() ? value()->toString() : std::string();
    writeUnparsed(unparsed(), entry);
    return entry;
}

} // namespace ks
