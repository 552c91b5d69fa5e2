#pragma once

#include "pkg_pubspec/models/key_value.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ks
{

// One manifest key with a list, which may be unset. Present when the list is set, with or without
// elements.
template <class T>
class KeyList
{
public:
    explicit KeyList(std::string key)
        : m_key(std::move(key))
    { }

    const std::string& key() const { return m_key; }
    const std::optional<std::vector<T>>& value() const { return m_value; }
    void setValue(std::optional<std::vector<T>> value) { m_value = std::move(value); }

    bool isPresent() const { return m_value.has_value(); }
    // Not present, or without elements.
    bool isEmpty() const { return !m_value || m_value->empty(); }

    // Writes key -> the text forms of the elements: the build hooks ("ks_before...",
    // "ks_after...") in their own order, since they run in that order; every other list sorted.
    void toJson(nlohmann::ordered_json& map) const
    {
        if (!isPresent())
            return;
        std::vector<std::string> texts;
        texts.reserve(m_value->size());
        for (const auto& element : *m_value)
            texts.push_back(valueText(element));
        if (!m_key.starts_with("ks_before") && !m_key.starts_with("ks_after"))
            std::sort(texts.begin(), texts.end());
        map[m_key] = texts;
    }

protected:
    std::string m_key;
    std::optional<std::vector<T>> m_value;
};

} // namespace ks
