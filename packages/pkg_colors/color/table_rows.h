#pragma once

#include "pkg_colors/vo/color_entry.h"

#include <span>
#include <vector>

namespace ks
{

// Compact stored forms of a table's rows, for the table sources.
struct ColorRow
{
    const char* hex;
    const char* sortName;
    const char* name;
};

// A row whose sort label is its name.
struct NamedRow
{
    const char* hex;
    const char* name;
};

// Creates the entries in stored order and returns them sorted by compareSortLabels.
std::vector<ColorEntry> buildTableList(std::span<const ColorRow> rows);
std::vector<ColorEntry> buildTableList(std::span<const NamedRow> rows);

// Sorts entries by compareSortLabels (labels of one table differ, so the order is fully determined).
void sortBySortLabels(std::vector<ColorEntry>& entries);

} // namespace ks
