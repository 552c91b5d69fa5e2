#pragma once

#include "pkg_pubspec/utils/yaml_value.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ks
{

// The keys of a manifest mapping (the document or one of its sections) that no parser understood,
// with their values as read, in document order. Writing the manifest back adds them after the
// keys the model knows, so that it keeps what it read.
using Unparsed = std::vector<std::pair<std::string, YamlValue>>;

// The entries of `mapping` whose key is a text other than those in `known`. Keys that are not texts
// are dropped.
Unparsed unparsedEntries(const YamlValue& mapping, std::initializer_list<std::string_view> known);

// Adds each entry to `map`, after what it holds.
void writeUnparsed(const Unparsed& unparsed, nlohmann::ordered_json& map);

// Fails with YamlException when `value` holds a mapping whose key is not a text: JSON keys are
// texts, so it could not be written back as what it was. `where` names the value ("flutter.plugin").
void checkWritable(const YamlValue& value, const std::string& where);
// The same for each entry; `section` names where the entries stand ("" for the top level, else e.g.
// "flutter").
void checkWritable(const Unparsed& unparsed, const std::string& section);

} // namespace ks
