/*
 * Lists the supported platforms by name; toJson writes them as a map whose keys are the sorted
 * names.
 */
#include "pkg_pubspec/models/platforms.h"

#include "pkg_pubspec/utils/json_map_builder.h"

#include <algorithm>

namespace ks
{

std::vector<std::string> Platforms::keys() const
{
    std::vector<std::string> names;
    if (m_value) {
        for (const auto& platform : *m_value)
            names.push_back(platform.key());
    }
    return names;
}

void Platforms::toJson(nlohmann::ordered_json& map) const
{
    if (!isPresent())
        return;
    std::vector<std::string> names = keys();
    // Sorts by name: ["windows", "android"] is written as {"android": "", "windows": ""};
    // stable_sort keeps equal names in list order.
    std::stable_sort(names.begin(), names.end());
    nlohmann::ordered_json platforms = nlohmann::ordered_json::object();
    JsonMapBuilder builder(platforms, names.size());
    for (auto& name : names)
        builder.set(std::move(name), "");
    map[m_key] = std::move(platforms);
}

} // namespace ks
