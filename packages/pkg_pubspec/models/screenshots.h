#pragma once

#include "pkg_pubspec/models/key_list.h"
#include "pkg_pubspec/models/screenshot.h"

namespace ks
{

// The "screenshots" list.
class Screenshots : public KeyList<Screenshot>
{
public:
    Screenshots()
        : KeyList("screenshots")
    { }

    // A list of one map per screenshot in list order; one that is not present is an empty map.
    void toJson(nlohmann::ordered_json& map) const;
};

} // namespace ks
