#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Text helpers on std::string holding UTF-8. Every position and count below is a byte offset into
// the UTF-8 text, so it equals a character count only for ASCII; the callers cut ASCII texts
// (colour names, file names, manifest keys). Views that cut user-visible text count on a QString.
namespace ks
{

// trimAll() gives the empty text.
bool isBlank(std::string_view text);
bool isNotBlank(std::string_view text);
// Trimmed of white space (ASCII and Unicode) at both ends, then trimMid().
std::string trimAll(std::string_view text);
// Runs of blanks (U+0020 only) collapsed to one blank; tabs and other spaces stay.
std::string trimMid(std::string_view text);
// "/" + text + "/".
std::string surround(std::string_view text);

// The bytes from `start` to `end` (exclusive); an `end` beyond the text is lowered to its length,
// none means to the end. Throws RangeError when `start` is negative or beyond the text, or `end`
// lies before `start`.
std::string getRange(std::string_view text, std::ptrdiff_t start, std::optional<std::ptrdiff_t> end = std::nullopt);
// stringSlice(text, start, end).
std::string slice(std::string_view text, std::ptrdiff_t start, std::optional<std::ptrdiff_t> end = std::nullopt);
// A slice whose negative positions count from the end; never throws.
std::string stringSlice(std::string_view text, std::ptrdiff_t start, std::optional<std::ptrdiff_t> end = std::nullopt);

// Without its last character when that is "."; otherwise unchanged.
std::string removeTrailing(std::string_view text);
// Before the first / last occurrence of `separator`; the whole text when it does not occur.
std::string beforeFirst(std::string_view text, std::string_view separator);
std::string beforeLast(std::string_view text, std::string_view separator);
// After the first occurrence of `separator`; the whole text when it does not occur.
std::string afterFirst(std::string_view text, std::string_view separator);
// afterFirst(start), then beforeFirst(end) of that.
std::string between(std::string_view text, std::string_view start, std::string_view end);
// The last `count` bytes; the whole text when it is not longer.
std::string right(std::string_view text, std::size_t count);

bool equals(std::string_view text, std::string_view other);
// Case folding is ASCII only: the callers compare colour names and labels.
bool equalsIgnoreCase(std::string_view text, std::string_view other);
// Negative, zero or positive, comparing the ASCII-lower-cased texts byte by byte.
int compareToIgnoreCase(std::string_view text, std::string_view other);
bool notStartsWith(std::string_view text, std::string_view prefix);
bool notContains(std::string_view text, std::string_view part);
// Every "--" (left to right, without overlap) becomes a soft hyphen U+00AD, except the text "--"
// itself, which stays.
std::string resolveSoftHyphen(std::string_view text);

} // namespace ks
