#pragma once

#include "pkg_pubspec/utils/yaml_value.h"

#include <string>

namespace ks
{

// Reads one YAML document into a YamlValue, resolving plain scalars by the YAML 1.2 core schema
// (quoted scalars stay texts). A carriage return, alone or before a line feed, is a line break.
// The empty text gives nothing. Fails with YamlException on text that is not YAML (a quoted scalar
// that is never closed included), on more than one document, on a key that occurs twice in one
// mapping, on a scalar that does not fit its explicit core tag (!!int, !!bool, ...), and on a
// document whose aliases would expand it beyond maxNodes values or nest it deeper than maxDepth.
class YamlReader
{
public:
    static constexpr std::size_t maxNodes = 100000;
    static constexpr std::size_t maxDepth = 500;

    static YamlValue read(const std::string& text);
};

} // namespace ks
