/*
 * Takes the quotes off a line that ends in a quoted scalar, when the line reads the same without
 * them. withoutQuotes makes every check. removeQuotes returns its result or the line, and
 * appendWithoutQuotes adds the same to a buffer.
 */
#include "pkg_pubspec/utils/quote_removal.h"

#include "pkg_pubspec/utils/yaml_writer.h"

#include "pkg_core/extensions/string_extension.h"

#include <optional>

namespace ks
{

namespace
{

// What may stand before a value on a line: indentation, sequence dashes and one plain key.
bool isValuePrefix(const std::string& prefix)
{
    std::size_t i = prefix.find_first_not_of(' ');
    if (i == std::string::npos)
        return true;
    // Steps over every "- " sequence dash, so "  - - name: " leaves "name: " as the key part.
    while (prefix.compare(i, 2, "- ") == 0)
        i += 2;
    const std::string key = prefix.substr(i);
    if (key.empty())
        return true;
    // A key part must be one plain key: a single ": ", at its very end, and no quote in it.
    return key.ends_with(": ") && key.find(": ") == key.size() - 2 && key.find_first_of("'\"") == std::string::npos;
}

// The line without its quotes; none when they stay.
std::optional<std::string> withoutQuotes(const std::string& line)
{
    const auto end = line.find_last_not_of(" \t\r");
    if (end == std::string::npos || (line[end] != '"' && line[end] != '\''))
        return std::nullopt;
    const std::string trimmed = line.substr(0, end + 1);
    const std::string quote = right(trimmed, 1);

    const std::string inner = between(trimmed, quote, quote);
    if (!notStartsWith(inner, ">") || !notContains(inner, "\"") || !notContains(inner, "'"))
        return std::nullopt;

    const std::string prefix = beforeFirst(trimmed, quote);
    // The prefix, both quotes and the inner text must make up the whole trimmed line, so the
    // quotes enclose the line's last value.
    const bool wholeLastValue = prefix.size() + inner.size() + 2 == trimmed.size() && isValuePrefix(prefix);
    // In a double-quoted text a backslash starts an escape, so dropping those quotes would change
    // the text.
    const bool escaped = quote == "\"" && !notContains(inner, "\\");
    // An empty inner text skips the plain-safety test and leaves the prefix alone.
    if (!wholeLastValue || escaped || (!inner.empty() && !YamlWriter::isPlainSafe(inner)))
        return std::nullopt;
    return prefix + inner;
}

} // namespace

std::string removeQuotes(const std::string& line)
{
    auto without = withoutQuotes(line);
    return without ? std::move(*without) : line;
}

void appendWithoutQuotes(std::string& text, const std::string& line)
{
    if (auto without = withoutQuotes(line))
        text += *without;
    else
        text += line;
}

} // namespace ks
