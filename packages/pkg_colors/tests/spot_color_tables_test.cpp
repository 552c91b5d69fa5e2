// The four large spot-colour tables: their names, sort labels and order rebuilt here from the naming
// rules, their fixed reference rows, their hex values, and how the name lookup reaches them.

#include "pkg_colors/color/p_cmyk_coated.h"
#include "pkg_colors/color/p_cmyk_uncoated.h"
#include "pkg_colors/color/p_guide_coated.h"
#include "pkg_colors/color/p_guide_uncoated.h"
#include "pkg_colors/colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{

// Holds one expected row: the name a lookup must find and the label the table is sorted by.
struct Label
{
    std::string name;
    std::string sortName;
};

// Fills a 32-byte buffer through snprintf. b defaults to 0, so a one-number pattern such as "%04d"
// can use the same helper, and snprintf ignores the extra argument.
std::string format(const char* pattern, int a, int b = 0)
{
    char text[32];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// Page by page, row by row: the order the CMYK tables must have.
std::vector<Label> expectedCmyk(char suffix)
{
    // Builds 179 pages × 16 rows = 2864 labels. Names are unpadded, such as "P 1-1 C". Labels pad
    // the page to three digits and the row to two, such as "P 001-01 C", so character order
    // matches number order and page 10 follows page 9.
    std::vector<Label> labels;
    for (int page = 1; page <= 179; ++page)
        for (int row = 1; row <= 16; ++row)
            labels.push_back({format("P %d-%d ", page, row) + suffix, format("P %03d-%02d ", page, row) + suffix});
    return labels;
}

// The numbered guide colours as the guide lists them: runs of consecutive numbers, "a to b" for a run
// of three or more.
constexpr const char* kGuideNumbers
    = "100 to 587, 600 to 732, 1205, 1215, 1225, 1235, 1245, 1255, 1265, 1345, 1355, 1365, 1375, 1385, 1395, "
      "1405, 1485, 1495, 1505, 1525, 1535, 1545, 1555, 1565, 1575, 1585, 1595, 1605, 1615, 1625, 1635, 1645, "
      "1655, 1665, 1675, 1685, 1765, 1767, 1775, 1777, 1785, 1787, 1788, 1795, 1797, 1805, 1807, 1815, 1817, "
      "1895, 1905, 1915, 1925, 1935, 1945, 1955, 2001 to 2479, 2562, 2563, 2567, 2572, 2573, 2577, 2582, 2583, "
      "2587, 2592, 2593, 2597, 2602, 2603, 2607, 2612, 2613, 2617, 2622, 2623, 2627, 2635, 2645, 2655, 2665, "
      "2685, 2695, 2705 to 2708, 2715 to 2718, 2725 to 2728, 2735, 2736, 2738, 2745 to 2748, 2755 to 2758, "
      "2765 to 2768, 2905, 2915, 2925, 2935, 2945, 2955, 2965, 2975, 2985, 2995, 3005, 3015, 3025, 3035, 3105, "
      "3115, 3125, 3135, 3145, 3155, 3165, 3242, 3245, 3248, 3252, 3255, 3258, 3262, 3265, 3268, 3272, 3275, "
      "3278, 3282, 3285, 3288, 3292, 3295, 3298, 3302, 3305, 3308, 3375, 3385, 3395, 3405, 3415, 3425, 3435, "
      "3500, 3501, 3506 to 3508, 3514 to 3517, 3519, 3520, 3522 to 3524, 3526, 3527, 3529, 3533 to 3539, "
      "3541 to 3547, 3551, 3553, 3555 to 3561, 3564, 3566, 3568, 3570, 3572, 3574, 3575, 3577, 3581 to 3584, "
      "3588, 3590, 3591, 3593, 3595 to 3597, 3599, 3935, 3945, 3955, 3965, 3975, 3985, 3995, 4001 to 4294, "
      "4485, 4495, 4505, 4515, 4525, 4535, 4545, 4625, 4635, 4645, 4655, 4665, 4675, 4685, 4695, 4705, 4715, "
      "4725, 4735, 4745, 4755, 4975, 4985, 4995, 5005, 5015, 5025, 5035, 5115, 5125, 5135, 5145, 5155, 5165, "
      "5175, 5185, 5195, 5205, 5215, 5225, 5235, 5245, 5255, 5265, 5275, 5285, 5295, 5305, 5315, 5395, 5405, "
      "5415, 5425, 5435, 5445, 5455, 5463, 5467, 5473, 5477, 5483, 5487, 5493, 5497, 5503, 5507, 5513, 5517, "
      "5523, 5527, 5535, 5545, 5555, 5565, 5575, 5585, 5595, 5605, 5615, 5625, 5635, 5645, 5655, 5665, 5743, "
      "5747, 5753, 5757, 5763, 5767, 5773, 5777, 5783, 5787, 5793, 5797, 5803, 5807, 5815, 5825, 5835, 5845, "
      "5855, 5865, 5875, 7401 to 7771";

// Expands kGuideNumbers into one int per listed number. %n records how many characters an item
// used, and p advances past it.
std::vector<int> guideNumbers()
{
    std::vector<int> numbers;
    int first = 0;
    int last = 0;
    int consumed = 0;
    for (const char* p = kGuideNumbers; *p; p += consumed) {
        // Returns 2 only when " to " follows the first number. For a single number the literal
        // match fails before %n is reached, which leaves consumed unset. The else branch therefore
        // scans again with "%d%n".
        if (std::sscanf(p, "%d to %d%n", &first, &last, &consumed) == 2) {
            EXPECT_GE(last, first + 2) << "a run written with \"to\" holds three or more numbers";
        } else {
            EXPECT_EQ(std::sscanf(p, "%d%n", &first, &consumed), 1) << p;
            last = first;
        }
        for (int n = first; n <= last; ++n)
            numbers.push_back(n);
        // Skips the ", " between items. After the last item p[consumed] is the terminating NUL, so
        // p lands on it and the loop ends.
        if (p[consumed] == ',')
            consumed += 2;
    }
    return numbers;
}

// Named guide colours in sorted order, without their ending; the uncoated table pads the grey numbers
// 1 to 9 in its labels, so its greys run 1 to 11 while the coated greys run 1, 10, 11, 2, ..., 9.
std::vector<std::string> sortedNamed(bool coated)
{
    // These are the named colours in label order. The numbered blacks come before "Black" because
    // in "Black 2 C" against "Black C" the '2' sorts before the 'c'.
    std::vector<std::string> names
        = {"Black 2", "Black 3", "Black 4", "Black 5", "Black 6", "Black 7", "Black", "Blue 072", "Bright Red"};
    const auto greys = [&](const std::string& grey) {
        // order[coated] uses the bool as an index: row 0 is uncoated and row 1 is coated. The
        // coated row is the character order of unpadded numbers, where "1 " sorts before "10" and
        // "10" before "2".
        const int order[2][11] = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9}};
        for (int k : order[coated])
            names.push_back(grey + " " + std::to_string(k));
    };
    greys("Cool Gray");
    for (const char* name : {"Dark Blue", "Green", "Medium Purple", "Orange 021", "Pink", "Process Blue", "Purple",
                             "Red 032", "Reflex Blue", "Rhodamine Red", "Rubine Red", "Violet"})
        names.push_back(name);
    greys("Warm Gray");
    for (const char* name : {"Warm Red", "Yellow 012", "Yellow"})
        names.push_back(name);
    return names;
}

std::vector<Label> expectedGuide(char suffix)
{
    std::vector<Label> labels;
    // end is " C" or " U", appended to both the name and the label.
    const std::string end = std::string(" ") + suffix;
    for (int n : guideNumbers())
        labels.push_back({std::to_string(n) + end, format("%04d", n) + end});
    // suffix == 'C' selects the coated grey order of sortedNamed.
    for (const std::string& base : sortedNamed(suffix == 'C')) {
        const bool grey = base.starts_with("Warm Gray ") || base.starts_with("Cool Gray ");
        // Only the uncoated one-digit greys are padded. "Warm Gray 1" and "Cool Gray 1" share that
        // length, while two-digit greys are one character longer.
        const bool padded = suffix == 'U' && grey && base.size() == std::string("Warm Gray 1").size();
        // Puts a '0' before the last digit, so "Warm Gray 1" becomes the label "Warm Gray 01".
        const std::string label = padded ? base.substr(0, base.size() - 1) + "0" + base.back() : base;
        labels.push_back({base + end, label + end});
    }
    return labels;
}

// get returns the shared table by reference, suffix is the ending of every name, and cmyk selects
// which naming rule builds the expected rows.
struct Table
{
    const char* title;
    ks::ColorTable& (*get)();
    char suffix;
    bool cmyk;
};

// The order matters: the twin check below pairs indices 0 with 1 and 2 with 3.
const Table kTables[] = {
    {"guide coated", ks::p_guide_coated, 'C', false},
    {"guide uncoated", ks::p_guide_uncoated, 'U', false},
    {"CMYK coated", ks::p_cmyk_coated, 'C', true},
    {"CMYK uncoated", ks::p_cmyk_uncoated, 'U', true},
};

} // namespace

TEST(SpotColorTables, NamesLabelsAndOrderFollowTheNamingRules)
{
    // The guide lists 2094 numbers. sortedNamed adds 9 + 11 + 12 + 11 + 3 = 46 names, which gives
    // the 2140 rows of each guide table.
    EXPECT_EQ(guideNumbers().size(), 2094u);
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.title);
        const std::vector<Label> expected = t.cmyk ? expectedCmyk(t.suffix) : expectedGuide(t.suffix);
        const auto& colors = t.get().colors();
        // Both sizes are asserted before the loop, so a length mismatch stops the test before
        // either vector is indexed past its end.
        ASSERT_EQ(colors.size(), t.cmyk ? 2864u : 2140u);
        ASSERT_EQ(expected.size(), colors.size());
        for (std::size_t i = 0; i < colors.size(); ++i) {
            // An ASSERT stops at the first mismatch, so one missing row does not report every
            // later row as shifted.
            ASSERT_EQ(colors[i].name(), expected[i].name) << "at " << i;
            ASSERT_EQ(colors[i].sortName(), expected[i].sortName) << "at " << i;
        }
    }
}

TEST(SpotColorTables, ReferenceRowsAreExact)
{
    struct Row
    {
        ks::ColorTable& (*get)();
        std::size_t index;
        const char* name;
        const char* sortName;
        const char* hex;
    };
    // A CMYK row sits at index (page − 1) · 16 + row − 1; for example, P 90-9 is at 89 · 16 + 8 =
    // 1432. The guide numbers fill indices 0 to 2093, so 339 is at 239 and the named colours start
    // at 2094. The coated Cool Grays at 2103 to 2106 show the 1, 10, 11, 2 order. Warm Gray 10 is
    // at 2135 uncoated but 2127 coated.
    const Row rows[] = {
        {ks::p_cmyk_uncoated, 0, "P 1-1 U", "P 001-01 U", "FCFAF1"},
        {ks::p_cmyk_uncoated, 15, "P 1-16 U", "P 001-16 U", "D1BC36"},
        {ks::p_cmyk_uncoated, 16, "P 2-1 U", "P 002-01 U", "F1EABE"},
        {ks::p_cmyk_uncoated, 143, "P 9-16 U", "P 009-16 U", "766847"},
        {ks::p_cmyk_uncoated, 144, "P 10-1 U", "P 010-01 U", "FBE4B7"},
        {ks::p_cmyk_uncoated, 1432, "P 90-9 U", "P 090-09 U", "C8B8C6"},
        {ks::p_cmyk_uncoated, 1592, "P 100-9 U", "P 100-09 U", "D0CEDC"},
        {ks::p_cmyk_uncoated, 1593, "P 100-10 U", "P 100-10 U", "B1ACC3"},
        {ks::p_cmyk_uncoated, 2863, "P 179-16 U", "P 179-16 U", "544F4B"},
        {ks::p_cmyk_coated, 0, "P 1-1 C", "P 001-01 C", "F8F7F2"},
        {ks::p_cmyk_coated, 15, "P 1-16 C", "P 001-16 C", "DFCB00"},
        {ks::p_cmyk_coated, 16, "P 2-1 C", "P 002-01 C", "F1EBC9"},
        {ks::p_cmyk_coated, 954, "P 60-11 C", "P 060-11 C", "C46D68"},
        {ks::p_cmyk_coated, 1584, "P 100-1 C", "P 100-01 C", "E1E0E9"},
        {ks::p_cmyk_coated, 1593, "P 100-10 C", "P 100-10 C", "B7B7CF"},
        {ks::p_cmyk_coated, 2863, "P 179-16 C", "P 179-16 C", "2D2A29"},
        {ks::p_guide_uncoated, 0, "100 U", "0100 U", "FEF380"},
        {ks::p_guide_uncoated, 239, "339 U", "0339 U", "21AE8A"},
        {ks::p_guide_uncoated, 675, "2001 U", "2001 U", "FFEC9F"},
        {ks::p_guide_uncoated, 2093, "7771 U", "7771 U", "67655A"},
        {ks::p_guide_uncoated, 2094, "Black 2 U", "Black 2 U", "646052"},
        {ks::p_guide_uncoated, 2099, "Black 7 U", "Black 7 U", "6C6864"},
        {ks::p_guide_uncoated, 2100, "Black U", "Black U", "615D59"},
        {ks::p_guide_uncoated, 2119, "Process Blue U", "Process Blue U", "0083C3"},
        {ks::p_guide_uncoated, 2122, "Reflex Blue U", "Reflex Blue U", "3A499C"},
        {ks::p_guide_uncoated, 2126, "Warm Gray 1 U", "Warm Gray 01 U", "DBD5CD"},
        {ks::p_guide_uncoated, 2135, "Warm Gray 10 U", "Warm Gray 10 U", "827C78"},
        {ks::p_guide_uncoated, 2138, "Yellow 012 U", "Yellow 012 U", "FFE000"},
        {ks::p_guide_uncoated, 2139, "Yellow U", "Yellow U", "FFE800"},
        {ks::p_guide_coated, 0, "100 C", "0100 C", "F6EB61"},
        {ks::p_guide_coated, 239, "339 C", "0339 C", "00B388"},
        {ks::p_guide_coated, 675, "2001 C", "2001 C", "F8E59A"},
        {ks::p_guide_coated, 2093, "7771 C", "7771 C", "4E4934"},
        {ks::p_guide_coated, 2094, "Black 2 C", "Black 2 C", "332F21"},
        {ks::p_guide_coated, 2099, "Black 7 C", "Black 7 C", "3D3935"},
        {ks::p_guide_coated, 2100, "Black C", "Black C", "2D2926"},
        {ks::p_guide_coated, 2103, "Cool Gray 1 C", "Cool Gray 1 C", "D9D9D6"},
        {ks::p_guide_coated, 2104, "Cool Gray 10 C", "Cool Gray 10 C", "63666A"},
        {ks::p_guide_coated, 2105, "Cool Gray 11 C", "Cool Gray 11 C", "53565A"},
        {ks::p_guide_coated, 2106, "Cool Gray 2 C", "Cool Gray 2 C", "D0D0CE"},
        {ks::p_guide_coated, 2119, "Process Blue C", "Process Blue C", "0085CA"},
        {ks::p_guide_coated, 2122, "Reflex Blue C", "Reflex Blue C", "001489"},
        {ks::p_guide_coated, 2126, "Warm Gray 1 C", "Warm Gray 1 C", "D7D2CB"},
        {ks::p_guide_coated, 2127, "Warm Gray 10 C", "Warm Gray 10 C", "796E65"},
        {ks::p_guide_coated, 2138, "Yellow 012 C", "Yellow 012 C", "FFD700"},
        {ks::p_guide_coated, 2139, "Yellow C", "Yellow C", "FEDD00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto& colors = row.get().colors();
        ASSERT_LT(row.index, colors.size());
        const ks::ColorEntry& entry = colors[row.index];
        EXPECT_EQ(entry.name(), row.name);
        EXPECT_EQ(entry.sortName(), row.sortName);
        EXPECT_EQ(entry.hex(), row.hex);
        // The table's own map and the global lookup must both give the row's hex for the unpadded
        // name.
        EXPECT_EQ(row.get().name2hex().at(row.name), row.hex);
        EXPECT_EQ(ks::name2hex(row.name), row.hex);
    }
}

TEST(SpotColorTables, HexValuesAreSixUpperCaseDigitsUniqueAndNotSharedWithTheTwin)
{
    // Holds one set of hexes per table, in kTables order, for the twin comparison below.
    std::vector<std::set<std::string>> values;
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.title);
        std::set<std::string> seen;
        for (const ks::ColorEntry& entry : t.get().colors()) {
            const std::string& hex = entry.hex();
            // This is the same six-digit, upper-case test as in the table invariants.
            EXPECT_TRUE(hex.size() == 6
                        && std::all_of(hex.begin(), hex.end(),
                                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }))
                << entry.name() << ": " << hex;
            EXPECT_TRUE(seen.insert(hex).second) << entry.name() << ": " << hex << " occurs twice";
        }
        values.push_back(std::move(seen));
    }
    // Coated and uncoated twins: guide (0, 1) and CMYK (2, 3).
    for (const auto& [a, b] : {std::pair{0, 1}, std::pair{2, 3}}) {
        // set_intersection needs sorted ranges, and std::set iterates in sorted order.
        std::vector<std::string> shared;
        std::set_intersection(values[a].begin(), values[a].end(), values[b].begin(), values[b].end(),
                              std::back_inserter(shared));
        // gtest evaluates the streamed message only when the check fails, so shared.front() is
        // reached only when shared is non-empty.
        EXPECT_TRUE(shared.empty()) << kTables[a].title << " and " << kTables[b].title << " share " << shared.front();
    }
}

TEST(SpotColorTables, StrictlySortedAndSortingAnyOrderGivesTheSameList)
{
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.title);
        const auto& colors = t.get().colors();
        for (std::size_t i = 1; i < colors.size(); ++i)
            ASSERT_LT(ks::compareSortLabels(colors[i - 1], colors[i]), 0)
                << colors[i - 1].name() << " / " << colors[i].name();

        // The sort works on pointers, so the result can be checked against the very entries of the
        // table, not just equal values. Reversing and then rotating by 1000, which both table
        // sizes exceed, gives an unrelated start order. The labels are strictly ordered, so only
        // one sorted order exists.
        std::vector<const ks::ColorEntry*> shuffled;
        for (const ks::ColorEntry& entry : colors)
            shuffled.push_back(&entry);
        std::reverse(shuffled.begin(), shuffled.end());
        std::rotate(shuffled.begin(), shuffled.begin() + 1000, shuffled.end());
        std::sort(shuffled.begin(), shuffled.end(),
                  [](const ks::ColorEntry* a, const ks::ColorEntry* b) { return ks::compareSortLabels(*a, *b) < 0; });
        for (std::size_t i = 0; i < colors.size(); ++i)
            ASSERT_EQ(shuffled[i], &colors[i]) << "at " << i;
    }
}

TEST(SpotColorTables, ReadsGiveTheSameTableAndTheLookupFindsEachNameInItsTable)
{
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.title);
        ks::ColorTable& table = t.get();
        // Every call to get must return the same object and the same vector, since the lookups
        // below rely on comparing addresses.
        EXPECT_EQ(&t.get(), &table);
        EXPECT_EQ(&t.get().colors(), &table.colors());
        EXPECT_EQ(table.name2hex().size(), table.colors().size());
        for (const ks::ColorEntry& entry : table.colors()) {
            // Each name must resolve to its own table. This means no table listed earlier in
            // aCOLORS has the same name.
            ASSERT_EQ(ks::name2table(entry.name()), &table) << entry.name();
            ASSERT_EQ(ks::name2hex(entry.name()), entry.hex()) << entry.name();
        }
    }
}

TEST(SpotColorTables, LookupIsExact)
{
    // The misses cover sort labels used as names ("P 001-01 U", "0100 U", "Warm Gray 01 U"), wrong
    // case, a missing or extra space, a missing ending, and a page or row outside 1 to 179 or 1 to
    // 16.
    const char* const misses[] = {
        "p 1-1 u",       "P 001-01 U",     "P 0-1 U",        "P 180-1 U",      "P 1-17 U",       "P 1-1",
        "P 1-1 C ",      "p 1-1 c",        "P 001-01 C",     "P 1-1U",         "P 1-17 C",       "P 180-1 C",
        "reflex blue u", "Reflex Blue",    " Reflex Blue U", "0100 U",         "Warm Gray 01 U", "100",
        "reflex blue c", " Reflex Blue C", "0100 C",         "Warm Gray 01 C", "100 c",          "",
    };
    for (const char* name : misses) {
        EXPECT_EQ(ks::name2hex(name), "") << '"' << name << '"';
        EXPECT_EQ(ks::name2table(name), nullptr) << '"' << name << '"';
    }
}

TEST(SpotColorTables, ColourTextsThatAreNamesReadAsTheirColour)
{
    // fromString falls back to the tables, with or without a leading '#'. FCFAF1 gives 252, 250,
    // 241, the first reference row above.
    EXPECT_EQ(ks::RGB::fromString("P 1-1 U"), ks::RGB(255, 252, 250, 241));
    EXPECT_EQ(ks::RGB::fromString("#P 1-1 U"), ks::RGB(255, 252, 250, 241));
    EXPECT_EQ(ks::RGB::fromString("P 1-1 C"), ks::RGB(255, 248, 247, 242));
    EXPECT_EQ(ks::RGB::fromString("Reflex Blue C"), ks::RGB(255, 0x00, 0x14, 0x89));
}

TEST(SpotColorTables, ColorsInitLeavesEveryHexAsItWas)
{
    // The hexes are copied before colorsInit runs, so any normalising that changed a spot-colour
    // hex would show up as a difference.
    std::vector<std::vector<std::string>> before;
    for (const Table& t : kTables) {
        std::vector<std::string> hexes;
        for (const ks::ColorEntry& entry : t.get().colors())
            hexes.push_back(entry.hex());
        before.push_back(std::move(hexes));
    }
    // The spot tables already hold six upper-case digits, so this call must leave each of their
    // hexes as it was.
    ks::colorsInit();
    for (std::size_t i = 0; i < std::size(kTables); ++i) {
        std::vector<std::string> after;
        for (const ks::ColorEntry& entry : kTables[i].get().colors())
            after.push_back(entry.hex());
        EXPECT_EQ(after, before[i]) << kTables[i].title;
    }
}
