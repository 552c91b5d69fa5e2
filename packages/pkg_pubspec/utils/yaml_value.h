#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ks
{

// One value of a YAML document after its scalars have been resolved: nothing, a bool, an integer,
// a real, a text, a sequence or a mapping. Mapping keys may be any value, texts or not.
class YamlValue
{
public:
    enum class Kind
    {
        null,
        boolean,
        integer,
        real,
        text,
        sequence,
        mapping,
    };
    using Entry = std::pair<YamlValue, YamlValue>;

    // Nothing.
    YamlValue() = default;

    static YamlValue boolean(bool value);
    // `source` is the number as written; integers beyond 64 bits are kept as reals.
    static YamlValue integer(std::int64_t value, std::string source);
    static YamlValue unsignedInteger(std::uint64_t value, std::string source);
    static YamlValue real(double value, std::string source);
    static YamlValue text(std::string value);
    static YamlValue sequence(std::vector<YamlValue> items);
    static YamlValue mapping(std::vector<Entry> entries);

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::null; }
    bool isText() const { return m_kind == Kind::text; }
    bool isSequence() const { return m_kind == Kind::sequence; }
    bool isMapping() const { return m_kind == Kind::mapping; }

    // The text of a text scalar; empty for every other kind.
    const std::string& text() const { return m_text; }
    // A scalar as text: the text itself, "true"/"false", an integer in decimal, a real as written,
    // "null" for nothing. Empty for collections.
    std::string textForm() const;
    // "nothing", "a bool", "a number", "a text", "a sequence", "a mapping": for error messages.
    std::string kindName() const;

    const std::vector<YamlValue>& items() const { return m_items; }
    const std::vector<Entry>& entries() const { return m_entries; }

    // The value under the text key `key` of a mapping; null when there is no such key.
    const YamlValue* find(const std::string& key) const;
    bool contains(const std::string& key) const { return find(key) != nullptr; }

    // The value as JSON. Mapping keys that are not texts become their text form (JSON keys are
    // texts); hasNonTextKeys() tells when that happened.
    nlohmann::ordered_json toJson() const;
    // True when this value or any value inside it is a mapping with a key that is not a text.
    bool hasNonTextKeys() const;

    // A text that two values share exactly when YAML counts them as the same key.
    std::string identity() const;

private:
    Kind m_kind = Kind::null;
    std::string m_text;
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double> m_scalar;
    std::vector<YamlValue> m_items;
    std::vector<Entry> m_entries;
};

} // namespace ks
