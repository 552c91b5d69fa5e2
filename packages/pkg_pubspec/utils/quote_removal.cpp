#include "pkg_pubspec/utils/quote_removal.h"

#include "pkg_pubspec/utils/yaml_writer.h"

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
    const char quote = trimmed.back();
    if (quote != '"' && quote != '\'')
        return line;

    const std::size_t open = trimmed.find(quote);
    const std::size_t close = trimmed.find(quote, open + 1);
    const std::string inner = trimmed.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    if (inner.starts_with(">") || inner.find_first_of("'\"") != std::string::npos)
        return line;

    const std::string prefix = trimmed.substr(0, open);
    const bool wholeLastValue = close == trimmed.size() - 1 && isValuePrefix(prefix);
    const bool escaped = quote == '"' && inner.find('\\') != std::string::npos;
    if (!wholeLastValue || escaped || (!inner.empty() && !YamlWriter::isPlainSafe(inner)))
        return line;
    return prefix + inner;
}

} // namespace ks
