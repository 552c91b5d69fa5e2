#include "pkg_colors/color/table_rows.h"

#include <algorithm>

namespace ks
{

void sortBySortLabels(std::vector<ColorEntry>& entries)
{
    const auto before = [](const ColorEntry& a, const ColorEntry& b) { return compareSortLabels(a, b) < 0; };
    // Most tables are stored in their sorted order already: one pass of comparisons is far cheaper
    // than a merge sort that moves every entry through a buffer.
    if (std::is_sorted(entries.begin(), entries.end(), before))
        return;
    std::stable_sort(entries.begin(), entries.end(), before);
}

std::vector<ColorEntry> buildTableList(std::span<const ColorRow> rows)
{
    std::vector<ColorEntry> entries;
    entries.reserve(rows.size());
    for (const ColorRow& row : rows)
        entries.emplace_back(row.hex, row.sortName, row.name);
    sortBySortLabels(entries);
    return entries;
}

std::vector<ColorEntry> buildTableList(std::span<const NamedRow> rows)
{
    std::vector<ColorEntry> entries;
    entries.reserve(rows.size());
    for (const NamedRow& row : rows)
        entries.emplace_back(row.hex, row.name, row.name);
    sortBySortLabels(entries);
    return entries;
}

} // namespace ks
