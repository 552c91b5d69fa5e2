/*
 * Lists executable names and writes the executables map, with each name in list order mapped to
 * its script or null.
 */
#include "pkg_pubspec/models/executables.h"

#include "pkg_pubspec/utils/json_map_builder.h"

namespace ks
{

std::vector<std::string> Executables::keys() const
{
    std::vector<std::string> names;
    // An unset list gives no names, the same as an empty one.
    if (m_value) {
        for (const auto& executable : *m_value)
            names.push_back(executable.key());
    }
    return names;
}

void Executables::toJson(nlohmann::ordered_json& map) const
{
    // An unset list writes no key, while a set but empty one writes an empty map.
    if (!isPresent())
        return;
    nlohmann::ordered_json executables = nlohmann::ordered_json::object();
    JsonMapBuilder builder(executables, m_value->size());
    for (const auto& executable : *m_value) {
        // Without a script, nothing: the empty text is a script name of its own.
        builder.set(executable.key(),
                    executable.value() ? nlohmann::ordered_json(*executable.value()) : nlohmann::ordered_json());
    }
    map[m_key] = std::move(executables);
}

} // namespace ks
