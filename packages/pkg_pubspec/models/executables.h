#pragma once

#include "pkg_pubspec/models/executable.h"
#include "pkg_pubspec/models/key_list.h"

namespace ks
{

// The "executables" list.
class Executables : public KeyList<Executable>
{
public:
    Executables()
        : KeyList("executables")
    { }

    // The executable names in list order; empty when the list is not present.
    std::vector<std::string> keys() const;
    // A map from each name, in list order, to its script (nothing without one).
    void toJson(nlohmann::ordered_json& map) const;
};

} // namespace ks
