#include "pkg_colors/vo/color_entry.h"

#include <algorithm>

namespace ks
{

ColorEntry::ColorEntry(std::string hex, std::string sortName, std::string name)
    : m_hex(std::move(hex))
    , m_name(std::move(name))
    , m_sortName(std::move(sortName))
{ }

namespace
{

unsigned char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : static_cast<unsigned char>(c);
}

} // namespace

int compareSortLabels(const ColorEntry& a, const ColorEntry& b)
{
    const std::string& x = a.sortName();
    const std::string& y = b.sortName();
    const std::size_t common = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int cx = lowerAscii(x[i]);
        const int cy = lowerAscii(y[i]);
        if (cx != cy)
            return cx - cy;
    }
    return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
}

} // namespace ks
