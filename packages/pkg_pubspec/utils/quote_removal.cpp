#include "pkg_pubspec/utils/quote_removal.h"

#include "pkg_pubspec/utils/yaml_writer.h"

#include "pkg_core/extensions/string_extension.h"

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
    while (prefix.compare(i, 2, "- ") == 0)
        i += 2;
    const std::string key = prefix.substr(i);
    if (key.empty())
        return true;
    return key.ends_with(": ") && key.find(": ") == key.size() - 2 && key.find_first_of("'\"") == std::string::npos;
}

} // namespace

std::string removeQuotes(const std::string& line)
{
    const auto end = line.find_last_not_of(" \t\r");
    if (end == std::string::npos)
        return line;
    const std::string trimmed = line.substr(0, end + 1);
    const std::string quote = right(trimmed, 1);
    if (quote != "\"" && quote != "'")
        return line;

    const std::string inner = between(trimmed, quote, quote);
    if (!notStartsWith(inner, ">") || !notContains(inner, "\"") || !notContains(inner, "'"))
        return line;

    const std::string prefix = beforeFirst(trimmed, quote);
    const bool wholeLastValue = prefix.size() + inner.size() + 2 == trimmed.size() && isValuePrefix(prefix);
    const bool escaped = quote == "\"" && !notContains(inner, "\\");
    if (!wholeLastValue || escaped || (!inner.empty() && !YamlWriter::isPlainSafe(inner)))
        return line;
    return prefix + inner;
}

} // namespace ks
