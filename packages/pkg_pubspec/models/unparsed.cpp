/*
 * Keeps the keys a parser did not understand, writes them back after the known keys, and rejects
 * values whose mapping keys are not texts, which JSON cannot hold.
 */
#include "pkg_pubspec/models/unparsed.h"

#include "pkg_pubspec/exceptions/yaml_exception.h"
#include "pkg_pubspec/utils/json_map_builder.h"

#include <algorithm>

namespace ks
{

Unparsed unparsedEntries(const YamlValue& mapping, std::initializer_list<std::string_view> known)
{
    Unparsed unparsed;
    for (const auto& [key, value] : mapping.entries()) {
        // Example: with known {"url"} and keys url and extra, only extra is kept.
        if (key.isText() && std::find(known.begin(), known.end(), key.text()) == known.end())
            unparsed.emplace_back(key.text(), value);
    }
    return unparsed;
}

void writeUnparsed(const Unparsed& unparsed, nlohmann::ordered_json& map)
{
    if (unparsed.empty())
        return;
    JsonMapBuilder builder(map, unparsed.size());
    for (const auto& [key, value] : unparsed)
        builder.set(key, value.toJson());
}

void checkWritable(const YamlValue& value, const std::string& where)
{
    if (value.hasNonTextKeys())
        throw YamlException("cannot write the value of \"" + where + "\": it holds a mapping key that is not a text");
}

void checkWritable(const Unparsed& unparsed, const std::string& section)
{
    for (const auto& [key, value] : unparsed)
        checkWritable(value, section.empty() ? key : section + "." + key);
}

} // namespace ks
