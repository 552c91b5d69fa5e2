#pragma once

#include "pkg_pubspec/models/key_value.h"
#include "pkg_pubspec/models/unparsed.h"

#include "ks_platform/semver.h"

namespace ks
{

// The "environment" section: the version constraints of the SDK and of the toolkit.
class Environment
{
public:
    Environment();

    const std::string& key() const { return m_key; }
    KeyValue<VersionConstraint>& sdk() { return m_sdk; }
    const KeyValue<VersionConstraint>& sdk() const { return m_sdk; }
    KeyValue<VersionConstraint>& toolkit() { return m_toolkit; }
    const KeyValue<VersionConstraint>& toolkit() const { return m_toolkit; }
    Unparsed& unparsed() { return m_unparsed; }
    const Unparsed& unparsed() const { return m_unparsed; }

    // "environment" -> a map of "sdk" and the toolkit key, each when present, then the keys no
    // parser understood; nothing when the map would be empty.
    void toJson(nlohmann::ordered_json& map) const;

private:
    std::string m_key = "environment";
    KeyValue<VersionConstraint> m_sdk{"sdk", true};
    KeyValue<VersionConstraint> m_toolkit;
    Unparsed m_unparsed;
};

} // namespace ks
