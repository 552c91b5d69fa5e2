#pragma once

#include <string_view>

namespace ks
{

// Whether a text is an e-mail address: a local part of at most 64 bytes (dot-separated atoms or one
// quoted string), "@", and a domain of at least two labels (letters, digits, inner hyphens, at
// most 63 bytes each) or an address literal ("[192.0.2.1]", "[IPv6:2001:db8::1]"). Letters beyond
// ASCII are allowed in both parts (the UTF-8 text is checked byte by byte). Blanks outside a
// quoted local part, and a domain that is one label only ("user@localhost"), are not.
bool isValidEmailAddress(std::string_view text);

} // namespace ks
