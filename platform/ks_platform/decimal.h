#pragma once

#include <optional>
#include <string_view>

namespace ks
{

// Reads a decimal number with an optional sign, digits with an optional fraction (at least one
// digit in all) and an optional exponent, e.g. "-12.5e3", "1.", ".5", taking the whole text. The
// result is the nearest double, whatever the process locale. Beyond the range of a double it
// gives infinity, below its smallest value zero, each with the text's sign. Anything else (blanks,
// hexadecimal, "inf", "nan") gives nothing.
std::optional<double> parseDecimal(std::string_view text);

} // namespace ks
