#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace ks
{

// One entry of a dependency list, whatever its kind (hosted, SDK, path, git).
class Dependency
{
public:
    virtual ~Dependency() = default;

    // The package name.
    virtual const std::string& key() const = 0;
    // The kind's rank ("0" hosted, "1" SDK, "2" path, "4" git), ": " and the package name: hosted
    // dependencies are written first, git dependencies last.
    virtual std::string sortKey() const = 0;
    // Writes name -> the dependency's description.
    virtual void toJson(nlohmann::ordered_json& map) const = 0;
};

} // namespace ks
