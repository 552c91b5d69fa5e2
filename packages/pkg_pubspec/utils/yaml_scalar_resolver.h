#pragma once

#include "pkg_pubspec/utils/yaml_value.h"

#include <string>

namespace ks
{

// The value that a plain (unquoted, untagged) scalar stands for under the YAML 1.2 core schema:
// nothing ("", "~", "null"), a bool ("true", "False", ...), an integer (decimal, "0o" octal, "0x"
// hexadecimal), a real ("1.0", "1e3", ".inf", ".nan"), or else the text itself. So "1.0" is a
// number and "yes" a text.
YamlValue resolvePlainScalar(const std::string& text);
// resolvePlainScalar(text).isText(), without making the value.
bool resolvesToText(const std::string& text);

} // namespace ks
