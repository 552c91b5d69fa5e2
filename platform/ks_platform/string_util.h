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

// Whether two texts are the same but for their numbers: each run of ASCII digits in one stands
// against a run of digits, of any length, in the other, and all else is equal. So names made after
// one pattern with different dates or counters ("report_2025-01-07.log", "report_2024-12-31.log")
// are alike, and "report.log" and "report2.log" are not.
bool sameButForDigits(std::string_view a, std::string_view b);

} // namespace ks
