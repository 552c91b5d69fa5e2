#pragma once

#include "pkg_colors/vo/color_entry.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace ks
{

// One table of named colours. It keeps the list it is given (already in its sort order) and a map
// from name to hex, filled once on construction.
class ColorTable
{
public:
    explicit ColorTable(std::vector<ColorEntry> colors);

    const std::vector<ColorEntry>& colors() const { return m_colors; }
    std::vector<ColorEntry>& colors() { return m_colors; }

    const std::unordered_map<std::string, std::string>& name2hex() const { return m_name2hex; }

private:
    std::vector<ColorEntry> m_colors;
    std::unordered_map<std::string, std::string> m_name2hex;
};

} // namespace ks
