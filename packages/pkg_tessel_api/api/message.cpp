#include "pkg_tessel_api/api/message.h"

#include "pkg_core/exceptions/type_error.h"

namespace ks
{

namespace
{

// The list under `key`, read in place (a folder's ids can be many); null when absent or null.
const JsonObject::Json::array_t* listAt(const JsonObject& json, const std::string& key)
{
    const JsonObject::Json& whole = json.json();
    if (!whole.is_object())
        static_cast<void>(json[key]); // fails as reading a key of something that is no map does
    const auto it = whole.find(key);
    if (it == whole.end() || it->is_null())
        return nullptr;
    if (!it->is_array())
        throw TypeError("the value of '" + key + "' is not a list");
    return it->get_ptr<const JsonObject::Json::array_t*>();
}

} // namespace

std::vector<JsonObject::Json> valueList(const JsonObject& json, const std::string& key)
{
    const auto* list = listAt(json, key);
    return list ? *list : std::vector<JsonObject::Json>();
}

std::vector<std::string> textList(const JsonObject& json, const std::string& key)
{
    std::vector<std::string> texts;
    const auto* list = listAt(json, key);
    if (!list)
        return texts;
    texts.reserve(list->size());
    for (const JsonObject::Json& item : *list) {
        if (!item.is_string())
            throw TypeError("an item of '" + key + "' is not a text");
        texts.push_back(item.get_ref<const std::string&>());
    }
    return texts;
}

JsonObject::Json jsonList(const std::vector<std::string>& texts)
{
    return JsonObject::Json(texts);
}

} // namespace ks
