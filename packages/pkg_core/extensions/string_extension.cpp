/*
 * Byte-based helpers on UTF-8 text. Only trimming decodes UTF-8: trim walks whole sequences in
 * from each end with sequenceLength, isContinuation and decode, and tests each code point with
 * isTrimmedSpace. Every other helper compares and cuts raw bytes, with case folding limited to
 * ASCII. trimAll is trim followed by trimMid and is what isBlank tests, while stringSlice turns
 * negative positions into offsets and leaves the cut to getRange.
 */
#include "pkg_core/extensions/string_extension.h"

#include "pkg_core/exceptions/range_error.h"

#include <algorithm>

namespace ks
{
namespace
{

// The white space that trimming removes: ASCII tab to carriage return, blank, NEL, no-break space,
// the Unicode space separators, line and paragraph separators and the byte-order mark.
bool isTrimmedSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000
        || c == 0xFEFF;
}

bool isContinuation(unsigned char byte)
{
    // Continuation bytes have the bit pattern 10xxxxxx.
    return (byte & 0xC0) == 0x80;
}

std::size_t sequenceLength(unsigned char lead)
{
    // A stray continuation byte counts as one byte, and 0xF8 to 0xFF count as four.
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

// The code point of the UTF-8 sequence text[begin, end), or U+FFFD when it is not one sequence.
char32_t decode(std::string_view text, std::size_t begin, std::size_t end)
{
    const auto lead = static_cast<unsigned char>(text[begin]);
    const std::size_t length = end - begin;
    // A sequence cut short at the text's end, or a lone byte 0x80 or above, gives U+FFFD, which is
    // not trimmed space, so trimming stops there.
    if (length != sequenceLength(lead) || (length == 1 && lead >= 0x80))
        return 0xFFFD;
    char32_t value = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t i = begin + 1; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isContinuation(byte))
            return 0xFFFD;
        // Each continuation byte adds six bits: "\xC2\xA0" gives (0x02 << 6) | 0x20 = 0xA0, the
        // no-break space.
        value = (value << 6) | (byte & 0x3F);
    }
    return value;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    std::size_t position = 0;
    for (std::size_t found; (found = text.find(from, position)) != std::string_view::npos;
         position = found + from.size()) {
        result.append(text.substr(position, found - position));
        result.append(to);
    }
    result.append(text.substr(position));
    return result;
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerAscii(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](char c) { return lowerAscii(c); });
    return result;
}

std::string trim(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        // std::min keeps a sequence cut off by the text's end in bounds; decode then rejects it.
        const std::size_t end = std::min(text.size(), begin + sequenceLength(static_cast<unsigned char>(text[begin])));
        if (!isTrimmedSpace(decode(text, begin, end)))
            break;
        begin = end;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        // Steps back over continuation bytes to the sequence's lead, never below the part already
        // kept at the front.
        while (start > begin && isContinuation(static_cast<unsigned char>(text[start])))
            --start;
        if (!isTrimmedSpace(decode(text, start, end)))
            break;
        end = start;
    }
    return std::string(text.substr(begin, end - begin));
}

} // namespace

bool isBlank(std::string_view text)
{
    return trimAll(text).empty();
}

bool isNotBlank(std::string_view text)
{
    return !isBlank(text);
}

std::string trimAll(std::string_view text)
{
    return trimMid(trim(text));
}

std::string trimMid(std::string_view text)
{
    std::string result(text);
    // One pass turns three blanks into two, so passes repeat until no pair is left.
    while (result.find("  ") != std::string::npos)
        result = replaceAll(result, "  ", " ");
    return result;
}

std::string surround(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 2);
    result.append(1, '/').append(text).append(1, '/');
    return result;
}

std::string getRange(std::string_view text, std::ptrdiff_t start, std::optional<std::ptrdiff_t> end)
{
    const auto length = static_cast<std::ptrdiff_t>(text.size());
    // An end past the text is lowered before the checks: "abc" from 1 to 10 gives "bc". A start
    // equal to the length gives "".
    const std::ptrdiff_t stop = std::min(end.value_or(length), length);
    if (start < 0 || start > length)
        throw RangeError("start " + std::to_string(start) + " is not in the range 0.." + std::to_string(length));
    if (stop < start)
        throw RangeError("end " + std::to_string(stop) + " is not in the range " + std::to_string(start) + ".."
                         + std::to_string(length));
    return std::string(text.substr(start, stop - start));
}

std::string slice(std::string_view text, std::ptrdiff_t start, std::optional<std::ptrdiff_t> end)
{
    return stringSlice(text, start, end);
}

std::string stringSlice(std::string_view text, std::ptrdiff_t start, std::optional<std::ptrdiff_t> end)
{
    const auto length = static_cast<std::ptrdiff_t>(text.size());
    if (start < 0)
        start = std::max<std::ptrdiff_t>(start + length, 0);
    std::ptrdiff_t stop = end.value_or(length);
    if (stop < 0)
        stop += length;
    stop = std::min(stop, length);
    // This catches every start past the text or past the end, so getRange never throws here:
    // "hello" from 7 gives "".
    if (start >= stop)
        return {};
    return getRange(text, start, stop);
}

std::string removeTrailing(std::string_view text)
{
    // Only one final "." goes; "a.." gives "a.".
    if (text.ends_with('.'))
        text.remove_suffix(1);
    return std::string(text);
}

std::string beforeFirst(std::string_view text, std::string_view separator)
{
    const auto position = text.find(separator);
    return std::string(position == std::string_view::npos ? text : text.substr(0, position));
}

std::string beforeLast(std::string_view text, std::string_view separator)
{
    const auto position = text.rfind(separator);
    return std::string(position == std::string_view::npos ? text : text.substr(0, position));
}

std::string afterFirst(std::string_view text, std::string_view separator)
{
    const auto position = text.find(separator);
    return std::string(position == std::string_view::npos ? text : text.substr(position + separator.size()));
}

std::string between(std::string_view text, std::string_view start, std::string_view end)
{
    return beforeFirst(afterFirst(text, start), end);
}

std::string right(std::string_view text, std::size_t count)
{
    return std::string(text.size() <= count ? text : text.substr(text.size() - count));
}

bool equals(std::string_view text, std::string_view other)
{
    return text == other;
}

bool equalsIgnoreCase(std::string_view text, std::string_view other)
{
    return lowerAscii(text) == lowerAscii(other);
}

int compareToIgnoreCase(std::string_view text, std::string_view other)
{
    const int order = lowerAscii(text).compare(lowerAscii(other));
    // Turns compare's result into -1, 0 or 1.
    return (order > 0) - (order < 0);
}

bool notStartsWith(std::string_view text, std::string_view prefix)
{
    return !text.starts_with(prefix);
}

bool notContains(std::string_view text, std::string_view part)
{
    return text.find(part) == std::string_view::npos;
}

std::string resolveSoftHyphen(std::string_view text)
{
    // The text "--" stays as it is; "a--b" gives "a" + U+00AD + "b", and "---" gives a soft hyphen
    // then "-".
    if (text == "--")
        return std::string(text);
    return replaceAll(text, "--", "\u00AD");
}

} // namespace ks
