#include "pkg_pubspec/models/platforms.h"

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
    std::stable_sort(names.begin(), names.end());
    nlohmann::ordered_json platforms = nlohmann::ordered_json::object();
    for (const auto& name : names)
        platforms[name] = "";
    map[m_key] = platforms;
}

} // namespace ks
