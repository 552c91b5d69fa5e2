#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ks
{

// The parts one after another with `separator` between each two; the empty text for none.
std::string joined(const std::vector<std::string>& parts, std::string_view separator);

// The lines of `text`, cut at each line feed (which is dropped). What follows the last line feed is
// a line too: "a\nb" and "a\nb\n" give two and three lines, the empty text one empty line.
std::vector<std::string> splitLines(std::string_view text);

} // namespace ks
