#pragma once

#include "ks_platform/uri.h"
#include "pkg_pubspec/interfaces/dependency.h"
#include "pkg_pubspec/models/key_value.h"

namespace ks
{

// A dependency on a package in a local folder.
class PathDependency : public KeyValue<Uri>, public Dependency
{
public:
    PathDependency(std::string name, std::optional<Uri> path);

    const std::string& key() const override { return KeyValue::key(); }
    std::string sortKey() const override;
    // name -> a map of "path"; a folder that was no valid URI reference is written as "".
    void toJson(nlohmann::ordered_json& map) const override;
};

} // namespace ks
