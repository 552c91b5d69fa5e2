#pragma once

#include "pkg_pubspec/interfaces/dependency.h"
#include "pkg_pubspec/models/key_list.h"

#include <functional>
#include <memory>

namespace ks
{

// What the three dependency lists ("dependencies", "dev_dependencies", "dependency_overrides")
// share.
class DependencyList : public KeyList<std::shared_ptr<const Dependency>>
{
public:
    using KeyList::KeyList;

    // The package names in list order; empty when the list is not present.
    std::vector<std::string> keys() const;
    // Takes every dependency named exactly `name` (case counts) out of the list.
    void remove(const std::string& name);
    // A map of the dependencies sorted by their sort key (hosted, SDK, path, git; each group by
    // name), each written by itself.
    void toJson(nlohmann::ordered_json& map) const;
    // The entries that toJson() writes under the list's key, one by one and in their order.
    void
    forEachEntry(const std::function<void(const std::string& name, nlohmann::ordered_json description)>& write) const;
    // Fails as checkWritable() does for the keys no parser understood of every dependency.
    void checkWritable() const;
};

} // namespace ks
