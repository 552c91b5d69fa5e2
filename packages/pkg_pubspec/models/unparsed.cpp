#include "pkg_pubspec/models/unparsed.h"

#include "pkg_pubspec/exceptions/yaml_exception.h"

#include <algorithm>

namespace ks
{

Unparsed unparsedEntries(const YamlValue& mapping, std::initializer_list<std::string_view> known)
{
    Unparsed unparsed;
    for (const auto& [key, value] : mapping.entries()) {
        if (key.isText() && std::find(known.begin(), known.end(), key.text()) == known.end())
            unparsed.emplace_back(key.text(), value);
    }
    return unparsed;
}

void writeUnparsed(const Unparsed& unparsed, nlohmann::ordered_json& map)
{
    for (const auto& [key, value] : unparsed)
        map[key] = value.toJson();
}

void checkWritable(const Unparsed& unparsed, const std::string& section)
{
    for (const auto& [key, value] : unparsed) {
        if (value.hasNonTextKeys()) {
            const std::string name = section.empty() ? key : section + "." + key;
            throw YamlException("cannot write the value of \"" + name
                                + "\": it holds a mapping key that is not a text");
        }
    }
}

} // namespace ks
