/*
 * Builds the entries of a paged spot-colour grid from one packed string of hex digits.
 * buildPageRowList walks pages and rows in stored order and cuts out each cell's six digits. It
 * names each entry twice through pageRowText, as a zero-filled sort label and as a plain name,
 * then sorts the list with sortBySortLabels.
 */
#include "pkg_colors/color/page_row_list.h"

#include "pkg_colors/color/table_rows.h"

#include <cassert>
#include <charconv>
#include <string>

namespace ks
{

namespace
{

constexpr int kRowsPerPage = 16;
constexpr std::size_t kHexDigits = 6;

// Pads on the left with zeros up to width and never cuts a longer number: 7 at width 3 gives 007,
// 123 at width 1 stays 123.
void appendNumber(std::string& text, int value, int width)
{
    char digits[12];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (auto n = end - digits; n < width; ++n)
        text += '0';
    text.append(digits, end);
}

// "P <page>-<row> <suffix>", the numbers filled with zeros to the given widths.
std::string pageRowText(int page, int row, char suffix, int pageWidth, int rowWidth)
{
    std::string text = "P ";
    appendNumber(text, page, pageWidth);
    text += '-';
    appendNumber(text, row, rowWidth);
    text += ' ';
    text += suffix;
    return text;
}

} // namespace

std::vector<ColorEntry> buildPageRowList(std::string_view hexDigits, char suffix)
{
    // The length must be whole pages of 6 × 16 = 96 digits: 192 digits give 2 pages.
    assert(hexDigits.size() % (kHexDigits * kRowsPerPage) == 0);
    const int pages = static_cast<int>(hexDigits.size() / (kHexDigits * kRowsPerPage));
    std::vector<ColorEntry> entries;
    entries.reserve(static_cast<std::size_t>(pages) * kRowsPerPage);
    for (int page = 1; page <= pages; ++page) {
        for (int row = 1; row <= kRowsPerPage; ++row) {
            // Cells count from 0, so page 2, row 3 is cell 16 + 2 = 18, and its digits run from
            // offset 108 to 113.
            const std::size_t cell = static_cast<std::size_t>(page - 1) * kRowsPerPage + (row - 1);
            entries.emplace_back(std::string(hexDigits.substr(cell * kHexDigits, kHexDigits)),
                                 pageRowText(page, row, suffix, 3, 2), pageRowText(page, row, suffix, 1, 1));
        }
    }
    sortBySortLabels(entries);
    return entries;
}

} // namespace ks
