/*
 * Builds YamlValue objects through factories that set the kind together with the payload that kind
 * uses, and turns them into text, JSON and key identities. Scalars keep their value in the
 * variant, and numbers and texts also keep their written form in m_text. Collections keep their
 * items or entries. toJson, hasNonTextKeys and identity walk the tree recursively. toJson builds
 * each mapping through JsonMapBuilder.
 */
#include "pkg_pubspec/utils/yaml_value.h"

#include "pkg_pubspec/utils/json_map_builder.h"

#include <cmath>
#include <cstdio>

namespace ks
{

YamlValue YamlValue::boolean(bool value)
{
    YamlValue v;
    v.m_kind = Kind::boolean;
    v.m_scalar = value;
    return v;
}

YamlValue YamlValue::integer(std::int64_t value, std::string source)
{
    YamlValue v;
    v.m_kind = Kind::integer;
    v.m_scalar = value;
    v.m_text = std::move(source);
    return v;
}

YamlValue YamlValue::unsignedInteger(std::uint64_t value, std::string source)
{
    YamlValue v;
    v.m_kind = Kind::integer;
    // Both integer factories use Kind::integer, and the variant alternative tells signed from
    // unsigned. textForm and toJson test for int64 first with get_if.
    v.m_scalar = value;
    v.m_text = std::move(source);
    return v;
}

YamlValue YamlValue::real(double value, std::string source)
{
    YamlValue v;
    v.m_kind = Kind::real;
    v.m_scalar = value;
    v.m_text = std::move(source);
    return v;
}

YamlValue YamlValue::text(std::string value)
{
    YamlValue v;
    v.m_kind = Kind::text;
    v.m_text = std::move(value);
    return v;
}

YamlValue YamlValue::sequence(std::vector<YamlValue> items)
{
    YamlValue v;
    v.m_kind = Kind::sequence;
    v.m_items = std::move(items);
    return v;
}

YamlValue YamlValue::mapping(std::vector<Entry> entries)
{
    YamlValue v;
    v.m_kind = Kind::mapping;
    v.m_entries = std::move(entries);
    return v;
}

std::string YamlValue::textForm() const
{
    switch (m_kind) {
    case Kind::null:
        return "null";
    case Kind::boolean:
        return std::get<bool>(m_scalar) ? "true" : "false";
    case Kind::integer:
        if (const auto* i = std::get_if<std::int64_t>(&m_scalar))
            return std::to_string(*i);
        return std::to_string(std::get<std::uint64_t>(m_scalar));
    case Kind::real:
    case Kind::text:
        // A real returns its written form, so "1e3" stays "1e3" rather than a reformatted number.
        return m_text;
    case Kind::sequence:
    case Kind::mapping:
        break;
    }
    return {};
}

std::string YamlValue::kindName() const
{
    switch (m_kind) {
    case Kind::null:
        return "nothing";
    case Kind::boolean:
        return "a bool";
    case Kind::integer:
    case Kind::real:
        return "a number";
    case Kind::text:
        return "a text";
    case Kind::sequence:
        return "a sequence";
    case Kind::mapping:
        return "a mapping";
    }
    return {};
}

const YamlValue* YamlValue::find(const std::string& key) const
{
    for (const auto& [k, v] : m_entries) {
        // Only text keys match: a mapping whose key is the integer 1 gives no result for
        // find("1").
        if (k.isText() && k.text() == key)
            return &v;
    }
    return nullptr;
}

nlohmann::ordered_json YamlValue::toJson() const
{
    switch (m_kind) {
    case Kind::null:
        return nullptr;
    case Kind::boolean:
        return std::get<bool>(m_scalar);
    case Kind::integer:
        if (const auto* i = std::get_if<std::int64_t>(&m_scalar))
            return *i;
        return std::get<std::uint64_t>(m_scalar);
    case Kind::real:
        return std::get<double>(m_scalar);
    case Kind::text:
        return m_text;
    case Kind::sequence: {
        auto list = nlohmann::ordered_json::array();
        for (const auto& item : m_items)
            list.push_back(item.toJson());
        return list;
    }
    case Kind::mapping: {
        auto map = nlohmann::ordered_json::object();
        // Room for every entry is reserved up front, since each one is appended or overwrites an
        // earlier one.
        JsonMapBuilder builder(map, m_entries.size());
        for (const auto& [k, v] : m_entries)
            builder.set(k.isText() ? k.text() : k.textForm(), v.toJson());
        return map;
    }
    }
    return nullptr;
}

bool YamlValue::hasNonTextKeys() const
{
    for (const auto& item : m_items) {
        if (item.hasNonTextKeys())
            return true;
    }
    for (const auto& [k, v] : m_entries) {
        // Keys are searched as well as values, since a key may itself be a collection with
        // non-text keys inside.
        if (!k.isText() || k.hasNonTextKeys() || v.hasNonTextKeys())
            return true;
    }
    return false;
}

std::string YamlValue::identity() const
{
    switch (m_kind) {
    case Kind::null:
        return "~";
    case Kind::boolean:
        return std::get<bool>(m_scalar) ? "b1" : "b0";
    case Kind::integer:
        // Integers compare by their decimal form, so "0x10" and "16" both give "i16". The "i"
        // prefix keeps them apart from the real 16.0, which gives "f16".
        return "i" + textForm();
    case Kind::real: {
        const double d = std::get<double>(m_scalar);
        if (std::isnan(d))
            return "f" + m_text; // never equal to another NaN key, but stable for the same text
        char buffer[40];
        // Seventeen significant digits tell any two distinct doubles apart, while "1.0" and "1.00"
        // share "f1".
        std::snprintf(buffer, sizeof buffer, "f%.17g", d);
        return buffer;
    }
    case Kind::text:
        // The length prefix keeps texts that hold ":" or "," from running into their neighbours
        // inside a collection's identity.
        return "s" + std::to_string(m_text.size()) + ":" + m_text;
    case Kind::sequence: {
        std::string out = "[";
        for (const auto& item : m_items)
            out += item.identity() + ",";
        return out + "]";
    }
    case Kind::mapping: {
        std::string out = "{";
        for (const auto& [k, v] : m_entries)
            out += k.identity() + ":" + v.identity() + ",";
        // Entries are joined in their order, so two mappings with the same entries in a different
        // order get different identities.
        return out + "}";
    }
    }
    return {};
}

} // namespace ks
