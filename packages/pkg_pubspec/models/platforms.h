#pragma once

#include "pkg_pubspec/models/key_list.h"
#include "pkg_pubspec/models/target_platform.h"

namespace ks
{

// The "platforms" list.
class Platforms : public KeyList<TargetPlatform>
{
public:
    Platforms()
        : KeyList("platforms")
    { }

    // The platform names in list order; empty when the list is not present.
    std::vector<std::string> keys() const;
    // A map from each name, sorted, to the empty text.
    void toJson(nlohmann::ordered_json& map) const;
};

} // namespace ks
