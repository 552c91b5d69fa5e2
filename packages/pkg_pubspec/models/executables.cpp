#include "pkg_pubspec/models/executables.h"

namespace ks
{

std::vector<std::string> Executables::keys() const
{
    std::vector<std::string> names;
    if (m_value) {
        for (const auto& executable : *m_value)
            names.push_back(executable.key());
    }
    return names;
}

void Executables::toJson(nlohmann::ordered_json& map) const
{
    if (!isPresent())
        return;
    nlohmann::ordered_json executables = nlohmann::ordered_json::object();
    for (const auto& executable : *m_value)
        executables[executable.key()] = executable.value().value_or("");
    map[m_key] = executables;
}

} // namespace ks
