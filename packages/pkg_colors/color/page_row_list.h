#pragma once

#include "pkg_colors/vo/color_entry.h"

#include <string_view>
#include <vector>

namespace ks
{

// The entries of a spot-colour grid of pages of 16 rows, sorted by compareSortLabels. The entry of
// page p and row r is named "P <p>-<r> <suffix>", has the sort label "P <ppp>-<rr> <suffix>" (page
// in three digits, row in two, zero-filled) and takes its hex from hexDigits, which holds six digits
// per cell, page by page and row by row; the number of pages follows from its length.
std::vector<ColorEntry> buildPageRowList(std::string_view hexDigits, char suffix);

} // namespace ks
