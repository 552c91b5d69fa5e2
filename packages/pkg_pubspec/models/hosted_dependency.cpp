/*
 * Describes a hosted dependency for writing: the bare constraint without a server, else a map
 * shaped by extra server keys and by a second "version" beside it.
 */
#include "pkg_pubspec/models/hosted_dependency.h"

#include <algorithm>

namespace ks
{

HostedDependency::HostedDependency(std::string name,
                                   std::optional<VersionConstraint> constraint,
                                   std::optional<UriText> hosted,
                                   Unparsed hostedUnparsed)
    : KeyValue(std::move(name), false, std::move(constraint))
    , m_hostedUnparsed(std::move(hostedUnparsed))
{
    m_hosted.setValue(std::move(hosted));
}

std::string HostedDependency::sortKey() const
{
    // The "0: " prefix puts hosted entries first when a list sorts by sort key, since git uses "4:
    // ".
    return "0: " + key();
}

nlohmann::ordered_json HostedDependency::description() const
{
    const nlohmann::ordered_json constraint = value() ? nlohmann::ordered_json(value()->toString()) : nullptr;
    // Without a server the description is just the constraint text, or null when unset.
    if (!m_hosted.value())
        return constraint;
    // The entry's own "version" was read beside a "hosted" mapping that held the one that counts.
    const bool versionBeside
        = std::any_of(unparsed().begin(), unparsed().end(), [](const auto& entry) { return entry.first == "version"; });
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    // With no extra server keys and no second version, "hosted" is plain text with "version"
    // beside it.
    if (m_hostedUnparsed.empty() && !versionBeside) {
        entry["hosted"] = m_hosted.value()->toString();
        entry["version"] = constraint;
    } else {
        nlohmann::ordered_json hosted = nlohmann::ordered_json::object();
        hosted["url"] = m_hosted.value()->toString();
        // The unread version stays in the entry through writeUnparsed below, so the one that
        // counts goes inside the server map.
        if (versionBeside)
            hosted["version"] = constraint;
        writeUnparsed(m_hostedUnparsed, hosted);
        entry["hosted"] = std::move(hosted);
        if (!versionBeside)
            entry["version"] = constraint;
    }
    writeUnparsed(unparsed(), entry);
    return entry;
}

void HostedDependency::checkWritable(const std::string& where) const
{
    Dependency::checkWritable(where);
    ks::checkWritable(m_hostedUnparsed, where + ".hosted");
}

} // namespace ks
