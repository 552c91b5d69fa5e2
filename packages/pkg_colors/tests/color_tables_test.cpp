/*
 * Checks the colour tables through their public lookups. It covers how a ColorEntry stores its
 * three texts, how a ColorTable builds its name-to-hex map when it is made, and how
 * compareSortLabels orders labels. It also checks which tables aCOLORS returns and in what order,
 * and that name2hex and name2table match names exactly. The row counts and invariants of every
 * table are checked too. The tables are shared by all tests in the process, so a test that changes
 * an entry calls colorsInit to restore it. snapshot() records every row so that whole tables can
 * be compared before and after colorsInit.
 */
#include "pkg_colors/color/p_cmyk_coated.h"
#include "pkg_colors/color/p_cmyk_uncoated.h"
#include "pkg_colors/color/p_guide_coated.h"
#include "pkg_colors/color/p_guide_uncoated.h"
#include "pkg_colors/color/p_named.h"
#include "pkg_colors/color/p_ral.h"
#include "pkg_colors/colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{

// Lower-cases byte by byte. The cast to unsigned char keeps std::tolower defined for bytes above
// 127. The tests use this to compare labels and names without regard to case.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// True only for exactly six characters, each a digit or an upper-case A to F. A lower-case
// "f0f8ff" fails, so this also checks that colorsInit has upper-cased every hex.
bool isUpperHex6(const std::string& hex)
{
    return hex.size() == 6
        && std::all_of(hex.begin(), hex.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

using Snapshot = std::vector<std::vector<std::tuple<std::string, std::string, std::string>>>;

// Builds one inner vector per table, in aCOLORS order, with each row as (hex, sortName, name).
// Vector and tuple equality then compare two snapshots field by field across all tables.
Snapshot snapshot()
{
    Snapshot tables;
    for (const ks::ColorTable* table : ks::aCOLORS()) {
        auto& rows = tables.emplace_back();
        for (const ks::ColorEntry& entry : table->colors())
            rows.emplace_back(entry.hex(), entry.sortName(), entry.name());
    }
    return tables;
}

} // namespace

TEST(ColorEntry, TakesHexSortLabelAndNameInThatOrder)
{
    const ks::ColorEntry entry("A", "B", "C");
    EXPECT_EQ(entry.hex(), "A");
    EXPECT_EQ(entry.sortName(), "B");
    EXPECT_EQ(entry.name(), "C");
}

TEST(ColorTable, KeepsItsListAndMapsNamesToHex)
{
    // The entries are given with label "b" before label "a", so finding "Bee" still first shows
    // that the constructor keeps the list as passed.
    ks::ColorTable table({ks::ColorEntry("112233", "b", "Bee"), ks::ColorEntry("AABBCC", "a", "Ant")});
    ASSERT_EQ(table.colors().size(), 2u);
    EXPECT_EQ(table.colors()[0].name(), "Bee"); // no re-sorting: the list is kept as given
    EXPECT_EQ(table.name2hex(), (std::unordered_map<std::string, std::string>{{"Bee", "112233"}, {"Ant", "AABBCC"}}));
    // The map holds the hex as it was when the table was made.
    table.colors()[0].setHex("445566");
    EXPECT_EQ(table.name2hex().at("Bee"), "112233");

    // Of two entries with one name, the later one's hex is mapped.
    const ks::ColorTable twice({ks::ColorEntry("111111", "a", "Ant"), ks::ColorEntry("222222", "b", "Ant")});
    EXPECT_EQ(twice.name2hex(), (std::unordered_map<std::string, std::string>{{"Ant", "222222"}}));
}

TEST(CompareSortLabels, IgnoresCaseAndPutsPrefixesFirst)
{
    // Each case is (a, b, expected sign). "gray10" before "gray2" shows that digits compare as
    // characters, not as numbers. "light" before "LightBlue" shows that a prefix sorts first. "RAL
    // 9023" and "ral 9023" compare equal because case is ignored. "0100 C" sorts before "Yellow
    // 012 C" because '0' sorts before any letter.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"gray10", "gray2", -1},
        {"LemonChiffon4", "light", -1},
        {"light", "LightBlue", -1},
        {"LightBlue", "light", 1},
        {"RAL 9023", "ral 9023", 0},
        {"P 001-01 U", "P 001-02 U", -1},
        {"0100 C", "Yellow 012 C", -1},
        {"", "a", -1},
        {"", "", 0},
    };
    for (const auto& [a, b, sign] : cases) {
        const int result = ks::compareSortLabels(ks::ColorEntry("", a, ""), ks::ColorEntry("", b, ""));
        // (result > 0) - (result < 0) folds any result to -1, 0 or 1, so only the sign is checked.
        // A result of -8, for example, gives 0 - 1 = -1.
        EXPECT_EQ((result > 0) - (result < 0), sign) << '"' << a << "\" vs \"" << b << '"';
    }
}

TEST(ColorTables, LookupOrderIsNamedGuideCmykRal)
{
    // The comparison is on pointers, so it checks both that each accessor returns the table that
    // aCOLORS holds and the order in which the tables are listed.
    const std::vector<ks::ColorTable*> expected{
        &ks::p_named(),       &ks::p_guide_coated(),  &ks::p_guide_uncoated(),
        &ks::p_cmyk_coated(), &ks::p_cmyk_uncoated(), &ks::p_ral(),
    };
    EXPECT_EQ(ks::aCOLORS(), expected);
}

TEST(ColorTables, NameLookupIsExactAndCaseSensitive)
{
    // Wrong case, a missing space, a leading space and the empty text all miss, so a lookup must
    // match a whole name exactly. "gray0" and "gray41" miss even though other grayN names such as
    // "gray50" hit.
    const std::pair<const char*, const char*> cases[] = {
        {"RAL 3020", "CC0605"},
        {"ral 3020", ""},
        {"RAL3020", ""},
        {"DodgerBlue1", "1E90FF"},
        {"dodgerblue1", ""},
        {"gray0", ""},
        {"gray41", ""},
        {"light", "EEDD82"},
        {"", ""},
        {"AliceBlue", "F0F8FF"},
        {"black", "000000"},
        {"DimGray", "696969"},
        {"gray", "BEBEBE"},
        {"gray50", "7F7F7F"},
        {"maroon", "B03060"},
        {"purple", "A020F0"},
        {"white", "FFFFFF"},
        {"YellowGreen", "9ACD32"},
        {"RAL 1000", "BEBD7F"},
        {"RAL 5015", "2271B3"},
        {"RAL 9005", "0A0A0B"},
        {"RAL 9023", "828283"},
        {" RAL 1000", ""},
        {"NoSuchColour", ""},
    };
    for (const auto& [name, hex] : cases)
        EXPECT_EQ(ks::name2hex(name), hex) << '"' << name << '"';
}

TEST(ColorTables, Name2TableFindsTheFirstTableThatHasTheName)
{
    // nullptr means no table has the name. "aliceblue" shows that the table lookup is as
    // case-sensitive as name2hex.
    const std::pair<const char*, const ks::ColorTable*> cases[] = {
        {"AliceBlue", &ks::p_named()}, {"RAL 1000", &ks::p_ral()}, {"YellowGreen", &ks::p_named()},
        {"aliceblue", nullptr},        {"NoSuchColour", nullptr},  {"", nullptr},
    };
    for (const auto& [name, table] : cases)
        EXPECT_EQ(ks::name2table(name), table) << '"' << name << '"';
}

TEST(ColorTables, RalAndNamedTablesHoldTheirRows)
{
    const auto& ral = ks::p_ral().colors();
    // RAL names are "RAL " plus four digits, so each is exactly 8 characters long and its sort
    // label is the name itself.
    ASSERT_EQ(ral.size(), 213u);
    EXPECT_EQ(ral.front().name(), "RAL 1000");
    EXPECT_EQ(ral.back().name(), "RAL 9023");
    // Counts rows by the first digit of the number, which is the character at index 4. The
    // expected counts add up to the table size: 30 + 13 + 25 + 12 + 25 + 36 + 38 + 20 + 14 = 213.
    std::map<char, int> perThousand;
    for (const ks::ColorEntry& entry : ral) {
        // The length is asserted before substr and name()[4], so a short name stops the test at
        // this row.
        ASSERT_EQ(entry.name().size(), 8u) << entry.name();
        EXPECT_EQ(entry.name().substr(0, 4), "RAL ");
        EXPECT_EQ(entry.sortName(), entry.name());
        ++perThousand[entry.name()[4]];
    }
    EXPECT_EQ(perThousand,
              (std::map<char, int>{
                  {'1', 30}, {'2', 13}, {'3', 25}, {'4', 12}, {'5', 25}, {'6', 36}, {'7', 38}, {'8', 20}, {'9', 14}}));

    // The named table holds 501 rows from "AliceBlue" to "YellowGreen", and every sort label
    // equals its name.
    const auto& named = ks::p_named().colors();
    ASSERT_EQ(named.size(), 501u);
    EXPECT_EQ(named.front().name(), "AliceBlue");
    EXPECT_EQ(named.back().name(), "YellowGreen");
    for (const ks::ColorEntry& entry : named)
        EXPECT_EQ(entry.sortName(), entry.name());
}

// Holds for every table, whatever its size.
TEST(ColorTables, Invariants)
{
    // colorsInit runs first, so the upper-case hex check below holds whatever an earlier test did
    // to a shared entry.
    ks::colorsInit();
    std::vector<std::size_t> sizes;
    for (const ks::ColorTable* table : ks::aCOLORS())
        sizes.push_back(table->colors().size());
    // The sizes in aCOLORS order are named 501, guide 2140 twice, CMYK 2864 twice and RAL 213. The
    // total is 501 + 4280 + 5728 + 213 = 10722.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{501, 2140, 2140, 2864, 2864, 213}));
    EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), std::size_t{0}), 10722u);

    // allNames spans all tables and stores names lower-cased, so a name may appear only once
    // anywhere, even with different case. Hexes and labels only have to be unique within one
    // table.
    std::set<std::string> allNames;
    for (const ks::ColorTable* table : ks::aCOLORS()) {
        std::set<std::string> hexes;
        std::set<std::string> labels;
        const auto& colors = table->colors();
        // The map can match the row count only if no two rows share a name, because a later
        // duplicate would overwrite the earlier key.
        EXPECT_EQ(table->name2hex().size(), colors.size());
        for (std::size_t i = 0; i < colors.size(); ++i) {
            const ks::ColorEntry& entry = colors[i];
            EXPECT_TRUE(isUpperHex6(entry.hex())) << entry.name() << ": " << entry.hex();
            EXPECT_TRUE(hexes.insert(entry.hex()).second) << "repeated hex " << entry.hex();
            EXPECT_TRUE(labels.insert(lower(entry.sortName())).second) << "repeated label " << entry.sortName();
            EXPECT_TRUE(allNames.insert(lower(entry.name())).second) << "repeated name " << entry.name();
            EXPECT_EQ(table->name2hex().at(entry.name()), entry.hex());
            // Each row must compare strictly below the next one. The stored order is therefore the
            // sorted order, and no two labels in a table compare equal.
            if (i > 0) {
                EXPECT_LT(ks::compareSortLabels(colors[i - 1], entry), 0) << "out of order at " << entry.sortName();
            }
        }
    }
}

TEST(ColorTables, ColorsInitNormalisesHexAndASecondCallChangesNothing)
{
    // This first call gives a normalised baseline to compare against.
    ks::colorsInit();
    const Snapshot first = snapshot();

    // The first named row is "AliceBlue", F0F8FF. Writing it in lower case and calling colorsInit
    // again checks that the hex is upper-cased back. The full snapshot must then equal the
    // baseline, which leaves the shared table as later tests expect.
    ks::ColorEntry& entry = ks::p_named().colors().front();
    entry.setHex("f0f8ff");
    ks::colorsInit();
    EXPECT_EQ(entry.hex(), "F0F8FF");
    EXPECT_EQ(snapshot(), first);

    // A further call must change nothing, so colorsInit can be called any number of times.
    ks::colorsInit();
    EXPECT_EQ(snapshot(), first);
}
