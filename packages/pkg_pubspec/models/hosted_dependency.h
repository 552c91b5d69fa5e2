#pragma once

#include "ks_platform/uri.h"
#include "pkg_pubspec/interfaces/dependency.h"
#include "pkg_pubspec/models/key_value.h"

#include "ks_platform/semver.h"

namespace ks
{

// A dependency on a package of a package server: its version constraint and, optionally, the
// server's address under "hosted".
class HostedDependency : public KeyValue<VersionConstraint>, public Dependency
{
public:
    HostedDependency(std::string name, std::optional<VersionConstraint> constraint, std::optional<Uri> hosted = {});

    const KeyValue<Uri>& hosted() const { return m_hosted; }

    const std::string& key() const override { return KeyValue::key(); }
    std::string sortKey() const override;
    // name -> the constraint's text, or a map of "hosted" and "version" when a server is given.
    void toJson(nlohmann::ordered_json& map) const override;

private:
    KeyValue<Uri> m_hosted{"hosted", true};
};

} // namespace ks
