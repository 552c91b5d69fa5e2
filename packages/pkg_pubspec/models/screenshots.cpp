/*
 * Writes the screenshot list as a JSON array of maps, or nothing when the list is absent.
 */
#include "pkg_pubspec/models/screenshots.h"

namespace ks
{

void Screenshots::toJson(nlohmann::ordered_json& map) const
{
    if (!isPresent())
        return;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& screenshot : *m_value) {
        // Each screenshot writes into a fresh map of its own.
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        screenshot.toJson(entry);
        list.push_back(entry);
    }
    map[m_key] = list;
}

} // namespace ks
