/*
 * Small text helpers: joining parts, splitting at line feeds, and comparing texts that differ only
 * in their digit runs.
 */
#include "ks_platform/string_util.h"

namespace ks
{

std::string joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += separator;
        text += parts[i];
    }
    return text;
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string_view::size_type start = 0;
    // Each line feed closes the line before it; the final emplace_back adds the remainder, even
    // when it is empty.
    for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

bool sameButForDigits(std::string_view a, std::string_view b)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        // Example: "a12b" against "a7b": i skips "12" and j skips "7", then 'b' equals 'b', and
        // both reach their ends, giving true.
        if (isDigit(a[i]) && isDigit(b[j])) {
            while (i < a.size() && isDigit(a[i]))
                ++i;
            while (j < b.size() && isDigit(b[j]))
                ++j;
        } else if (a[i++] != b[j++]) {
            return false;
        }
    }
    // Unequal leftovers fail: "a1" against "a" stops with j at its end but i short, giving false.
    return i == a.size() && j == b.size();
}

} // namespace ks
