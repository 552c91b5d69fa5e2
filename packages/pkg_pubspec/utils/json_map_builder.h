#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ks
{

// Sets entries of an insertion-ordered JSON map as map[key] = value does (a new key goes last, a key
// already there takes the new value in its place), but without that search through every key, which
// makes writing thousands of keys one by one take time that grows with their square.
class JsonMapBuilder
{
public:
    // `map` becomes an object when it is none, with room for `expected` more entries; it must
    // outlive the builder, and nothing else may change it meanwhile.
    explicit JsonMapBuilder(nlohmann::ordered_json& map, std::size_t expected = 0);

    void set(std::string key, nlohmann::ordered_json value);

private:
    void index();

    // The map's entries as a plain vector: its own operations would look for the key first.
    nlohmann::ordered_json::object_t::Container& m_entries;
    // Views of the keys in m_entries, made again whenever the entries move.
    std::unordered_map<std::string_view, std::size_t> m_index;
};

// Makes `map` an object, when it is none, with room for `expected` more entries.
void reserveEntries(nlohmann::ordered_json& map, std::size_t expected);
// Appends key -> value to the object `map`, which does not hold the key yet.
void appendNewEntry(nlohmann::ordered_json& map, std::string key, nlohmann::ordered_json value);

} // namespace ks
