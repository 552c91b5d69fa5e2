#pragma once

#include <regex>
#include <string_view>

namespace ks
{

// A back-end record id: "#", the cluster, ":", the position ("#12:3").
const std::regex& reOrientDbRecordId();

// True when the whole text is "#" and three or six hexadecimal digits, in either case.
bool looksLikeHexColor(std::string_view text);

} // namespace ks
