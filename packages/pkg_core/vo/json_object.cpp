/*
 * Wraps an nlohmann ordered_json value, normally a map, with accessors that read keys, nested maps
 * and lists and raise TypeError naming the kind actually found. Text is parsed by
 * tryFromJsonString: it pre-checks the text, logs any failure with a shortened copy of the text
 * and returns nothing, and fromJsonString turns that nothing into an empty map. Readers go through
 * map() and fail when the value is not a map, except keys, containsKey and length, which treat a
 * non-map as empty; writers go through mutableMap, which throws with the operation's name.
 */
#include "pkg_core/vo/json_object.h"

#include "pkg_core/exceptions/range_error.h"
#include "pkg_core/exceptions/type_error.h"
#include "pkg_core/utils/json_text_check.h"

#include "ks_platform/date_time.h"
#include "ks_platform/format_exception.h"
#include "ks_platform/logger.h"
#include "ks_platform/stack_trace.h"

namespace ks
{
namespace
{

// A logged text from a peer is cut short: a reply can hold a session id.
constexpr std::size_t kLoggedTextLimit = 200;

const Logger& logger()
{
    return Logger::get("JsonObject");
}

// The first `limit` characters (code points) of UTF-8 text.
std::string leadingCharacters(const std::string& text, std::size_t limit)
{
    // Counts only lead bytes, skipping continuation bytes (10xxxxxx), so a multibyte character is
    // never split. Example: a limit of 2 on "aéb" cuts before "b" and keeps "a" and both bytes of
    // "é".
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == limit)
            return text.substr(0, i);
    }
    return text;
}

// The reader's message without the "last read" token it quotes, which can be most of the text.
std::string parseFailure(const nlohmann::json::exception& error)
{
    std::string message = error.what();
    if (const auto quoted = message.find("; last read: "); quoted != std::string::npos)
        message.erase(quoted);
    return message;
}

std::string kindOf(const JsonObject::Json& value)
{
    switch (value.type()) {
    case JsonObject::Json::value_t::object:
        return "map";
    case JsonObject::Json::value_t::array:
        return "list";
    case JsonObject::Json::value_t::string:
        return "text";
    case JsonObject::Json::value_t::boolean:
        return "bool";
    case JsonObject::Json::value_t::number_integer:
    case JsonObject::Json::value_t::number_unsigned:
        return "integer";
    case JsonObject::Json::value_t::number_float:
        return "real";
    case JsonObject::Json::value_t::null:
        return "null";
    // Every other type, binary or discarded, is named binary.
    default:
        return "binary";
    }
}

[[noreturn]] void notAMap(const char* operation, const JsonObject::Json& value)
{
    throw TypeError(std::string(operation) + " needs a map, but the JsonObject wraps a " + kindOf(value));
}

} // namespace

JsonObject::JsonObject()
    : m_json(Json::object())
{ }

// A null value becomes an empty map, so wrapping a parsed null acts like the default constructor.
JsonObject::JsonObject(Json value)
    : m_json(value.is_null() ? Json::object() : std::move(value))
{ }

JsonObject JsonObject::fromMap(Json map)
{
    if (!map.is_object())
        throw TypeError("JsonObject.fromMap needs a map, not a " + kindOf(map));
    return JsonObject(std::move(map));
}

JsonObject JsonObject::fromJsonString(const std::string& text)
{
    // Every failure, already logged by tryFromJsonString, yields an empty map, so the caller gets
    // the same result for bad text as for "{}".
    return tryFromJsonString(text).value_or(JsonObject());
}

std::optional<JsonObject> JsonObject::tryFromJsonString(const std::string& text,
                                                        std::optional<JsonTextRefused::Reason>* refused)
{
    // Empty text counts as an empty map rather than a failure and is not logged.
    if (text.empty())
        return JsonObject();
    // Holds either kind of failure, so a single logging path follows both catch blocks.
    std::optional<FormatException> failure;
    try {
        checkJsonText(text);
        return JsonObject(Json::parse(text));
    } catch (const JsonTextRefused& error) {
        failure = error;
        // refused is optional. When given, it records the pre-check's reason and is left untouched
        // on a reader error.
        if (refused)
            *refused = error.reason();
    } catch (const nlohmann::json::exception& error) {
        failure = FormatException(parseFailure(error));
    }
    logger().severe(failure->message(), std::make_exception_ptr(*failure), captureStackTrace());
    // Logs at most 200 characters of the text, cut on character boundaries.
    logger().severe("JSON: " + leadingCharacters(text, kLoggedTextLimit));
    return std::nullopt;
}

const JsonObject::Json::object_t* JsonObject::map() const
{
    // Null when the wrapped value is not a map, for example a parsed list or number.
    return m_json.get_ptr<const Json::object_t*>();
}

JsonObject::Json::object_t& JsonObject::mutableMap(const char* operation)
{
    auto* object = m_json.get_ptr<Json::object_t*>();
    if (!object)
        notAMap(operation, m_json);
    return *object;
}

std::string JsonObject::getString(const std::string& key, const std::string& defaultValue) const
{
    // Read in place: every reply's texts come through here.
    const auto* object = map();
    if (!object)
        notAMap("reading a key", m_json);
    const auto it = object->find(key);
    // A missing key and a null value both yield the default; any other kind that is not text
    // throws.
    if (it == object->end() || it->second.is_null())
        return defaultValue;
    if (!it->second.is_string())
        throw TypeError("the value of '" + key + "' is a " + kindOf(it->second) + ", not a text");
    // Reads the text by reference, so no Json copy is made before the returned string is built.
    return it->second.get_ref<const std::string&>();
}

std::optional<JsonObject> JsonObject::getObject(const std::string& key) const
{
    // Goes through operator[], which returns a copy. A missing key and a null both give no object.
    const Json value = (*this)[key];
    if (value.is_null())
        return std::nullopt;
    if (!value.is_object())
        throw TypeError("the value of '" + key + "' is a " + kindOf(value) + ", not a map");
    return JsonObject(value);
}

std::vector<JsonObject> JsonObject::getObjects(const std::string& key) const
{
    const Json value = (*this)[key];
    std::vector<JsonObject> objects;
    if (value.is_null())
        return objects;
    if (!value.is_array())
        throw TypeError("the value of '" + key + "' is a " + kindOf(value) + ", not a list");
    // Every item must be a map. One item that is not a map throws, and no partial list is
    // returned.
    objects.reserve(value.size());
    for (const Json& item : value) {
        if (!item.is_object())
            throw TypeError("an item of '" + key + "' is a " + kindOf(item) + ", not a map");
        objects.push_back(JsonObject(item));
    }
    return objects;
}

const JsonObject::Json JsonObject::operator[](const std::string& key) const
{
    const auto* object = map();
    if (!object)
        notAMap("reading a key", m_json);
    const auto it = object->find(key);
    return it == object->end() ? Json() : it->second;
}

// On a map, an index reads as null instead of failing. Only a list is indexed, and an index at or
// past its size throws RangeError.
const JsonObject::Json JsonObject::operator[](std::size_t index) const
{
    if (map())
        return Json();
    if (!m_json.is_array())
        throw TypeError("reading an index needs a list, but the JsonObject wraps a " + kindOf(m_json));
    if (index >= m_json.size())
        throw RangeError("index " + std::to_string(index) + " is not below the length "
                         + std::to_string(m_json.size()));
    return m_json[index];
}

void JsonObject::set(const std::string& key, Json value)
{
    // Replaces any value under the key, or inserts it if the key is absent.
    mutableMap("storing a key")[key] = std::move(value);
}

JsonObject::Json JsonObject::remove(const std::string& key)
{
    auto& object = mutableMap("removing a key");
    const auto it = object.find(key);
    if (it == object.end())
        return Json();
    // The value is moved out before the entry is erased. An absent key returns null, the same as a
    // stored null.
    Json value = std::move(it->second);
    object.erase(it);
    return value;
}

JsonObject::Json JsonObject::putIfAbsent(const std::string& key, const std::function<Json()>& ifAbsent)
{
    auto& object = mutableMap("putIfAbsent");
    if (const auto it = object.find(key); it != object.end())
        return it->second;
    // ifAbsent runs only when the key is missing; its result is stored and a copy is returned. If
    // ifAbsent throws, nothing is stored.
    Json value = ifAbsent();
    object[key] = value;
    return value;
}

void JsonObject::addAll(const JsonObject& other)
{
    const auto* entries = other.map();
    // The other object must be a map. This object is checked only by set, so only when other has
    // entries.
    if (!entries)
        notAMap("addAll", other.m_json);
    // Existing keys are overwritten, in the order of other's entries.
    for (const auto& [key, value] : *entries)
        set(key, value);
}

std::vector<std::string> JsonObject::keys() const
{
    std::vector<std::string> result;
    // A value that is not a map has no keys, so forEach does nothing on a list.
    if (const auto* object = map()) {
        result.reserve(object->size());
        for (const auto& entry : *object)
            result.push_back(entry.first);
    }
    return result;
}

bool JsonObject::containsKey(const std::string& key) const
{
    const auto* object = map();
    return object && object->find(key) != object->end();
}

std::size_t JsonObject::length() const
{
    const auto* object = map();
    return object ? object->size() : 0;
}

// Each value is looked up again when its turn comes, so a key removed by an earlier callback is
// passed as null, and keys added during the loop are not visited.
void JsonObject::forEach(const std::function<void(const std::string& key, const Json& value)>& callback) const
{
    // A snapshot of the keys: the callback may change this object.
    for (const std::string& key : keys())
        callback(key, (*this)[key]);
}

std::string JsonObject::toString() const
{
    try {
        return m_json.dump();
    } catch (const nlohmann::json::exception& error) {
        // A failure of the library's dump is rethrown as a TypeError carrying the library's
        // message.
        throw TypeError(error.what());
    }
}

void to_json(JsonObject::Json& json, const JsonObject& object)
{
    // Lets a JsonObject be used directly wherever a Json value is built, through the library's
    // to_json lookup.
    json = object.json();
}

void to_json(JsonObject::Json& json, const DateTime& value)
{
    // A DateTime goes into JSON as its ISO 8601 text.
    json = value.toIso8601String();
}

} // namespace ks
