#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ks
{

// Number reading and writing for colour texts and colour values.

// Rounded half away from zero. NaN gives 0; values beyond the 64-bit range give its nearest end.
std::int64_t roundToInt64(double value);
// Truncated toward zero, with the same guards as roundToInt64.
std::int64_t truncateToInt64(double value);

// A whole number in the given radix (2 to 36): white space around it ignored, an optional sign,
// digits only. None when the text is no such number or does not fit in 64 bits.
std::optional<std::int64_t> parseInteger(std::string_view text, int radix = 10);

// A decimal floating-point number: white space around it ignored, an optional sign, digits with an
// optional fraction and exponent, or "NaN", "Infinity". None when the text is no such number.
std::optional<double> parseDouble(std::string_view text);

// The shortest decimal text that reads back as the same double; whole values in fixed notation
// end in ".0" (120.0), very large or small ones use an exponent (1e+21, 1e-7).
std::string doubleToText(double value);

} // namespace ks
