#include "pkg_pubspec/models/dependency_list.h"

#include "pkg_pubspec/utils/json_map_builder.h"

#include "pkg_core/extensions/string_extension.h"

#include <algorithm>
#include <string_view>

namespace ks
{

namespace
{

struct Sorted
{
    // The dependency's sort key: the rank of its kind, ": " and its name.
    std::string_view sortKey;
    // Its place in the list.
    std::size_t index;

    std::string_view name() const { return sortKey.substr(sortKey.find(": ") + 2); }
};

// Whether no two dependencies share a name. Written one by one into a map, a second one would take
// the place of the first; without one, the entries can simply be appended. `sorted` is in runs of
// ascending names (one per kind), which are merged, so that this takes linear time.
bool namesAreUnique(const std::vector<Sorted>& sorted)
{
    std::vector<std::string_view> names;
    names.reserve(sorted.size());
    std::vector<std::size_t> runs{0};
    for (const auto& entry : sorted) {
        const std::string_view name = entry.name();
        if (!names.empty() && name <= names.back()) {
            if (name == names.back())
                return false;
            runs.push_back(names.size());
        }
        names.push_back(name);
    }
    // Sorted by kind, there are as many runs as kinds; a list sorted otherwise is sorted again.
    if (runs.size() > 8) {
        std::sort(names.begin(), names.end());
    } else {
        for (std::size_t i = 1; i < runs.size(); ++i)
            std::inplace_merge(names.begin(), names.begin() + std::ptrdiff_t(runs[i]),
                               i + 1 < runs.size() ? names.begin() + std::ptrdiff_t(runs[i + 1]) : names.end());
    }
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}

} // namespace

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

void DependencyList::forEachEntry(
    const std::function<void(const std::string& name, nlohmann::ordered_json description)>& write) const
{
    if (!m_value)
        return;
    // The sort keys are made once, not at every comparison, and lie side by side in one text,
    // where a long list's comparisons find them quickly.
    std::string sortKeys;
    std::vector<std::size_t> ends;
    ends.reserve(m_value->size());
    for (const auto& dependency : *m_value) {
        sortKeys += dependency->sortKey();
        ends.push_back(sortKeys.size());
    }
    std::vector<Sorted> sorted;
    sorted.reserve(ends.size());
    for (std::size_t i = 0, begin = 0; i < ends.size(); begin = ends[i++])
        sorted.push_back({std::string_view(sortKeys).substr(begin, ends[i] - begin), i});
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Sorted& a, const Sorted& b) { return a.sortKey < b.sortKey; });

    if (namesAreUnique(sorted)) {
        for (const auto& entry : sorted) {
            const Dependency& dependency = *(*m_value)[entry.index];
            write(dependency.key(), dependency.description());
        }
        return;
    }
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    JsonMapBuilder builder(map, sorted.size());
    for (const auto& entry : sorted) {
        const Dependency& dependency = *(*m_value)[entry.index];
        builder.set(dependency.key(), dependency.description());
    }
    for (auto& [name, description] : map.get_ref<nlohmann::ordered_json::object_t&>())
        write(name, std::move(description));
}

void DependencyList::toJson(nlohmann::ordered_json& map) const
{
    if (!isPresent())
        return;
    nlohmann::ordered_json dependencies = nlohmann::ordered_json::object();
    reserveEntries(dependencies, m_value->size());
    forEachEntry([&](const std::string& name, nlohmann::ordered_json description) {
        appendNewEntry(dependencies, name, std::move(description));
    });
    map[m_key] = std::move(dependencies);
}

void DependencyList::checkWritable() const
{
    if (!m_value)
        return;
    for (const auto& dependency : *m_value)
        dependency->checkWritable(m_key + "." + dependency->key());
}

} // namespace ks
