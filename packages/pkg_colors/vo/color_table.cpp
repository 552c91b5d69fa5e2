/*
 * Builds the table's name-to-hex map from its entries; a repeated name keeps the last entry's hex.
 */
#include "pkg_colors/vo/color_table.h"

namespace ks
{

ColorTable::ColorTable(std::vector<ColorEntry> colors)
    : m_colors(std::move(colors))
{
    m_name2hex.reserve(m_colors.size());
    for (const ColorEntry& entry : m_colors)
        m_name2hex.insert_or_assign(entry.name(), entry.hex());
}

} // namespace ks
