#pragma once

#include "pkg_pubspec/interfaces/dependency.h"
#include "pkg_pubspec/models/key_value.h"

namespace ks
{

// A dependency on a package that comes with an SDK; the value is the SDK's name.
class SdkDependency : public KeyValue<std::string>, public Dependency
{
public:
    SdkDependency(std::string name, std::optional<std::string> sdk);

    const std::string& key() const override { return KeyValue::key(); }
    std::string sortKey() const override;
    // A map of "sdk" (nothing when the SDK's name is unset), then the keys no parser
    // understood.
    nlohmann::ordered_json description() const override;
    using Dependency::toJson;
};

} // namespace ks
