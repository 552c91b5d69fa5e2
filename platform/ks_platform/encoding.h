#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ks
{

// Standard base64 with padding.
std::string base64Encode(std::string_view bytes);
// None when the text is not base64 (whitespace is not skipped).
std::optional<std::string> base64Decode(std::string_view text);

// Percent-encodes the UTF-8 bytes of a text as a URI component: letters, digits and
// "-_.!~*'()" stay, every other byte becomes "%XX" with upper-case digits.
std::string encodeUriComponent(std::string_view text);
// Percent-encodes a text as one URI path segment: unreserved characters, sub-delimiters, ":" and
// "@" stay, everything else ("/", "?", "#", "%", blanks, non-ASCII bytes) is encoded.
std::string encodePathSegment(std::string_view text);
// Encodes a text as one field name or value of an HTML form (application/x-www-form-urlencoded):
// letters, digits and "-._~" stay, a blank becomes "+", every other byte "%XX".
std::string encodeFormComponent(std::string_view text);
// The reverse, leniently: "+" is a blank, a malformed "%" sequence stays as it stands.
std::string decodeFormComponent(std::string_view text);
// Decodes "%XX" sequences; None for a malformed sequence.
std::optional<std::string> decodePercent(std::string_view text);

// The value of one hexadecimal digit, either case; -1 for any other character.
int hexValue(char c);

} // namespace ks
