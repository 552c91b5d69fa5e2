#pragma once

#include <string_view>

// Quick tests of whether a text is JSON. Starts and ends are tested on the text exactly: nothing is
// trimmed, and a lone "{" is not an object.
namespace ks
{

bool looksLikeJsonObject(std::string_view text);
bool looksLikeJsonArray(std::string_view text);
// The JSON reader accepts the text.
bool isJsonParsable(std::string_view text);
// An object or a list by its first and last character, and parsable.
bool looksLikeJson(std::string_view text);

} // namespace ks
