#pragma once

#include <cstddef>
#include <string_view>

namespace ks
{

// The deepest nesting of lists and maps that JSON text from a peer may have. Replies are shallow;
// a decoded value nested far deeper would overflow the stack when it is later copied or printed,
// both of which recurse.
inline constexpr std::size_t kMaxJsonNesting = 256;

// Fails with a FormatException that says so when the lists and maps of the JSON text nest deeper
// than `limit`. Brackets inside texts do not count. Says nothing about whether the text parses.
void checkJsonNesting(std::string_view text, std::size_t limit = kMaxJsonNesting);

} // namespace ks
