/*
 * Describes a dependency on a package that comes with an SDK.
 */
#include "pkg_pubspec/models/sdk_dependency.h"

namespace ks
{

SdkDependency::SdkDependency(std::string name, std::optional<std::string> sdk)
    : KeyValue(std::move(name), false, std::move(sdk))
{ }

std::string SdkDependency::sortKey() const
{
    return "1: " + key();
}

nlohmann::ordered_json SdkDependency::description() const
{
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    // An unset SDK name is written as JSON null, so the "sdk" key is always there.
    entry["sdk"] = value() ? nlohmann::ordered_json(*value()) : nullptr;
    writeUnparsed(unparsed(), entry);
    return entry;
}

} // namespace ks
