#pragma once

#include "pkg_pubspec/models/key_value.h"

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

    // "environment" -> a map of "sdk" and the toolkit key, each when present; nothing when
    // neither is.
    void toJson(nlohmann::ordered_json& map) const;

private:
    std::string m_key = "environment";
    KeyValue<VersionConstraint> m_sdk{"sdk", true};
    KeyValue<VersionConstraint> m_toolkit;
};

} // namespace ks
