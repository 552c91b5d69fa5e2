/*
 * Stores one row of a colour table and orders rows by sort label, ignoring case, through
 * compareToIgnoreCase.
 */
#include "pkg_colors/vo/color_entry.h"

#include "pkg_core/extensions/string_extension.h"

namespace ks
{

ColorEntry::ColorEntry(std::string hex, std::string sortName, std::string name)
    : m_hex(std::move(hex))
    , m_name(std::move(name))
    , m_sortName(std::move(sortName))
{ }

int compareSortLabels(const ColorEntry& a, const ColorEntry& b)
{
    return compareToIgnoreCase(a.sortName(), b.sortName());
}

} // namespace ks
