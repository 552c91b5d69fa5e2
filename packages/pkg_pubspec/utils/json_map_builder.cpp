/*
 * Writes keys into an insertion-ordered JSON object without a per-key search, by working on the
 * object's entry vector directly and keeping a hash index from key views to entry positions. The
 * constructor turns the target into an object, reserves room and builds the index. After that, set
 * either overwrites an entry in place through the index or appends one and records its position.
 */
#include "pkg_pubspec/utils/json_map_builder.h"

namespace ks
{

namespace
{

nlohmann::ordered_json::object_t::Container& entriesOf(nlohmann::ordered_json& map)
{
    // Any non-object value, null included, is replaced by an empty object, so the get_ref below
    // always finds an object.
    if (!map.is_object())
        map = nlohmann::ordered_json::object();
    return map.get_ref<nlohmann::ordered_json::object_t&>();
}

} // namespace

JsonMapBuilder::JsonMapBuilder(nlohmann::ordered_json& map, std::size_t expected)
    : m_entries(entriesOf(map))
{
    reserveEntries(map, expected);
    index();
}

void JsonMapBuilder::set(std::string key, nlohmann::ordered_json value)
{
    if (const auto found = m_index.find(key); found != m_index.end()) {
        m_entries[found->second].second = std::move(value);
        return;
    }
    const auto* before = m_entries.data();
    m_entries.emplace_back(std::move(key), std::move(value));
    // The index holds views into the entries' keys, so a reallocation leaves every view dangling
    // and the whole index is rebuilt. Without a reallocation, only the new entry is added.
    if (m_entries.data() != before)
        index();
    else
        m_index.emplace(m_entries.back().first, m_entries.size() - 1);
}

void JsonMapBuilder::index()
{
    m_index.clear();
    // Matching the vector's capacity lets the index take every entry the vector can hold before it
    // reallocates, without rehashing.
    m_index.reserve(m_entries.capacity());
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_index.emplace(m_entries[i].first, i);
}

void reserveEntries(nlohmann::ordered_json& map, std::size_t expected)
{
    auto& entries = entriesOf(map);
    entries.reserve(entries.size() + expected);
}

void appendNewEntry(nlohmann::ordered_json& map, std::string key, nlohmann::ordered_json value)
{
    entriesOf(map).emplace_back(std::move(key), std::move(value));
}

} // namespace ks
