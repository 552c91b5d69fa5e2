#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace ks
{

// The text form of a manifest value: a text itself, "true"/"false", or the value's toString()
// (URIs, semantic versions, version constraints).
inline std::string valueText(const std::string& value)
{
    return value;
}

inline std::string valueText(bool value)
{
    return value ? "true" : "false";
}

template <class T>
requires requires(const T& value)
{
    value.toString();
}
std::string valueText(const T& value)
{
    return std::string(value.toString());
}

// One manifest key with one value, which may be unset. An optional KeyValue counts as present
// only when its value is set and has a non-empty text form (so an empty URI is absent and false
// is present); any other KeyValue is always present.
template <class T>
class KeyValue
{
public:
    explicit KeyValue(std::string key, bool optional = false, std::optional<T> value = std::nullopt)
        : m_key(std::move(key))
        , m_value(std::move(value))
        , m_optional(optional)
    { }
    virtual ~KeyValue() = default;

    const std::string& key() const { return m_key; }
    const std::optional<T>& value() const { return m_value; }
    void setValue(std::optional<T> value) { m_value = std::move(value); }
    bool optional() const { return m_optional; }

    // A secret value (a certificate password) is written by toJson but never by toString.
    bool secret() const { return m_secret; }
    void setSecret(bool secret) { m_secret = secret; }

    bool isPresent() const
    {
        if (!m_optional)
            return true;
        return m_value.has_value() && !valueText(*m_value).empty();
    }

    // Writes key -> value when the value is set, also an empty text or URI that does not count as
    // present: a manifest written back says what was read. Texts and bools as they are, every other
    // value as its text form.
    void toJson(nlohmann::ordered_json& map) const
    {
        if (!m_value)
            return;
        if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool>)
            map[m_key] = *m_value;
        else
            map[m_key] = valueText(*m_value);
    }

    // "<key>: <value>"; an unset value reads "null", a secret one "<hidden>".
    std::string toString() const
    {
        if (!m_value)
            return m_key + ": null";
        return m_key + ": " + (m_secret ? std::string("<hidden>") : valueText(*m_value));
    }

private:
    std::string m_key;
    std::optional<T> m_value;
    bool m_optional = false;
    bool m_secret = false;
};

} // namespace ks
