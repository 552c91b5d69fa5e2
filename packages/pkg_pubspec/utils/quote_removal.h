#pragma once

#include <string>

namespace ks
{

// The line clean-up of the manifest writer: a line that ends in a quoted scalar loses the quotes,
// as in `description: 'A tool.'` -> `description: A tool.`, but only when the line reads the same
// without them. Quotes stay when the text begins with ">" or holds a quote, holds an escape, ": "
// or " #", begins with a YAML indicator, would read as a number, bool or nothing, or when the
// quoted scalar is not the line's last, whole value (a quoted key, a plain text ending in a quote).
// An empty quoted text leaves nothing behind the key. Any other line is returned unchanged.
std::string removeQuotes(const std::string& line);
// Appends removeQuotes(line) to `text`, without making a copy of a line that stays as it is.
void appendWithoutQuotes(std::string& text, const std::string& line);

} // namespace ks
