#pragma once

#include "pkg_pubspec/interfaces/dependency.h"
#include "pkg_pubspec/models/key_value.h"
#include "pkg_pubspec/models/uri_text.h"

namespace ks
{

// A dependency on a package in a local folder.
class PathDependency : public KeyValue<UriText>, public Dependency
{
public:
    PathDependency(std::string name, std::optional<UriText> path);

    const std::string& key() const override { return KeyValue::key(); }
    std::string sortKey() const override;
    // A map of "path", the folder's text as written ("" when unset), then the keys no parser
    // understood.
    nlohmann::ordered_json description() const override;
    using Dependency::toJson;
};

} // namespace ks
