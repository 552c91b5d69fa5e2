#include "pkg_tessel_api/api/message.h"

#include "pkg_core/exceptions/type_error.h"

namespace ks
{

std::vector<JsonObject::Json> valueList(const JsonObject& json, const std::string& key)
{
    const JsonObject::Json value = json[key];
    if (value.is_null())
        return {};
    if (!value.is_array())
        throw TypeError("the value of '" + key + "' is not a list");
    return value.get<std::vector<JsonObject::Json>>();
}

std::vector<std::string> textList(const JsonObject& json, const std::string& key)
{
    std::vector<std::string> texts;
    for (const JsonObject::Json& item : valueList(json, key)) {
        if (!item.is_string())
            throw TypeError("an item of '" + key + "' is not a text");
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

JsonObject::Json jsonList(const std::vector<std::string>& texts)
{
    return JsonObject::Json(texts);
}

} // namespace ks
