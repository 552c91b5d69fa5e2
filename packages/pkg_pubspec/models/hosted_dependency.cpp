#include "pkg_pubspec/models/hosted_dependency.h"

namespace ks
{

HostedDependency::HostedDependency(std::string name,
                                   std::optional<VersionConstraint> constraint,
                                   std::optional<Uri> hosted)
    : KeyValue(std::move(name), false, std::move(constraint))
{
    m_hosted.setValue(std::move(hosted));
}

std::string HostedDependency::sortKey() const
{
    return "0: " + key();
}

void HostedDependency::toJson(nlohmann::ordered_json& map) const
{
    const nlohmann::ordered_json constraint = value() ? nlohmann::ordered_json(value()->toString()) : nullptr;
    if (m_hosted.isPresent()) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["hosted"] = m_hosted.value()->toString();
        entry["version"] = constraint;
        map[key()] = entry;
    } else {
        map[key()] = constraint;
    }
}

} // namespace ks
