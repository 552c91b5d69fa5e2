#pragma once

#include "pkg_core/utils/json_text_check.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ks
{

class DateTime;

// A string-keyed map view over one decoded JSON value: usually an object, but a decoded list or
// scalar is kept as it is (its map face is then empty). Member order is kept and integers stay
// apart from reals. A JsonObject is a value: copying it copies the JSON. Maps nested inside read
// back as JsonObjects through getObject() and getObjects().
class JsonObject
{
public:
    using Json = nlohmann::ordered_json;

    // Wraps a new, empty map.
    JsonObject();
    // Wraps `map`, which must be a JSON object (TypeError otherwise).
    static JsonObject fromMap(Json map);
    // Decodes JSON text. Never throws: an empty text and "null" give an empty map; text that does
    // not parse, holds a NUL byte or nests deeper than kMaxJsonNesting, gives an empty map and two SEVERE records on
    // the logger "JsonObject" (the first with the FormatException).
    static JsonObject fromJsonString(const std::string& text);
    // As fromJsonString, with the same records, but none for text that does not parse: for a
    // caller to whom such text is a failure. With `refused`, it is set to why the text was refused
    // before parsing (a NUL byte, nesting too deep), and left as it is for text that does not parse.
    static std::optional<JsonObject> tryFromJsonString(const std::string& text,
                                                       std::optional<JsonTextRefused::Reason>* refused = nullptr);

    // The text under `key`; `defaultValue` when the key is absent or null. TypeError when the value
    // is not a text, or when this object wraps no map.
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    // The map under `key` as a JsonObject; none when absent or null. TypeError when the value is
    // not a map.
    std::optional<JsonObject> getObject(const std::string& key) const;
    // The list under `key`, each item a map, as JsonObjects; empty when absent or null. TypeError
    // when the value is not a list or an item is not a map.
    std::vector<JsonObject> getObjects(const std::string& key) const;

    // The value under `key`, null when absent. TypeError when this object wraps no map. The copy
    // is const so that `object["k"] = v` does not compile (it would store nothing): use set().
    const Json operator[](const std::string& key) const;
    // The item at `index` of a wrapped list (RangeError beyond it); null for a wrapped map.
    const Json operator[](std::size_t index) const;
    // Stores `value` under `key` as it is. TypeError when this object wraps no map.
    void set(const std::string& key, Json value);
    // Removes `key` and returns its value, null when it was absent.
    Json remove(const std::string& key);
    // The value under `key`; when absent, first stores what `ifAbsent` returns.
    Json putIfAbsent(const std::string& key, const std::function<Json()>& ifAbsent);
    // Stores each entry of `other`'s map, in its order.
    void addAll(const JsonObject& other);

    // The keys of the wrapped map in order; empty when it wraps no map.
    std::vector<std::string> keys() const;
    bool containsKey(const std::string& key) const;
    std::size_t length() const;
    bool isEmpty() const { return length() == 0; }
    bool isNotEmpty() const { return length() != 0; }
    void forEach(const std::function<void(const std::string& key, const Json& value)>& callback) const;

    // Compact JSON text of the wrapped value. TypeError when a text is not valid UTF-8.
    std::string toString() const;

    const Json& json() const { return m_json; }

    friend bool operator==(const JsonObject& a, const JsonObject& b) { return a.m_json == b.m_json; }

private:
    explicit JsonObject(Json value);

    const Json::object_t* map() const;
    Json::object_t& mutableMap(const char* operation);

    Json m_json;
};

// Storing a JsonObject stores its JSON (a wrapped list stays a list); storing a date-time stores
// its ISO-8601 text.
void to_json(JsonObject::Json& json, const JsonObject& object);
void to_json(JsonObject::Json& json, const DateTime& value);

} // namespace ks
