#include "pkg_pubspec/models/dependency_list.h"

#include "pkg_core/extensions/string_extension.h"

#include <algorithm>

namespace ks
{

std::vector<std::string> DependencyList::keys() const
{
    std::vector<std::string> names;
    if (m_value) {
        for (const auto& dependency : *m_value)
            names.push_back(dependency->key());
    }
    return names;
}

void DependencyList::remove(const std::string& name)
{
    if (!m_value)
        return;
    std::erase_if(*m_value, [&](const auto& dependency) { return equals(dependency->key(), name); });
}

void DependencyList::toJson(nlohmann::ordered_json& map) const
{
    if (!isPresent())
        return;
    std::vector<std::shared_ptr<const Dependency>> sorted = *m_value;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->sortKey() < b->sortKey(); });
    nlohmann::ordered_json dependencies = nlohmann::ordered_json::object();
    for (const auto& dependency : sorted)
        dependency->toJson(dependencies);
    map[m_key] = dependencies;
}

} // namespace ks
