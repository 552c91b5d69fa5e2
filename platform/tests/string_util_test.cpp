/*
 * Checks joined, splitLines and sameButForDigits against tables of inputs and expected results.
 */
#include "ks_platform/string_util.h"

#include <gtest/gtest.h>

#include <tuple>

using Lines = std::vector<std::string>;

TEST(StringUtil, JoinedPutsTheSeparatorBetweenEachTwoParts)
{
    // An empty part still gets its separator, so {"", "b"} gives ", b", while an empty list gives
    // an empty string.
    const std::pair<Lines, std::string> cases[] = {
        {{}, ""}, {{"a"}, "a"}, {{"a", "b", "c"}, "a, b, c"}, {{"", "b"}, ", b"}, {{"a", ""}, "a, "},
    };
    for (const auto& [parts, text] : cases)
        EXPECT_EQ(ks::joined(parts, ", "), text);
}

TEST(StringUtil, SplitLinesKeepsEmptyLinesAndTheRestAfterTheLastLineFeed)
{
    // Only the line feed splits: a trailing one leaves an empty last line, an empty text is one
    // empty line, and a carriage return stays in its line.
    const std::pair<std::string, Lines> cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b", ""}},
        {"\n\nc", {"", "", "c"}},
        {"tab\there\r\nnext", {"tab\there\r", "next"}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(ks::splitLines(text), lines) << text;
}

TEST(StringUtil, SameButForDigitsLetsEachRunOfDigitsStandForAnother)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"report_2025-01-07_10-56-09-123.log", "report_2024-12-31_23-59-59-999.log", true},
        {"report_2025-01-07_10-56-09-123.log", "report_1-1-1_1-1-1-1.log", true},
        {"report_2025-01-07.log", "report_2025-01-07_10-56.log", false},
        {"report_2025-01-07.log", "report_2025-01-07.txt", false},
        {"report_2025-01-07.log", "report_x-01-07.log", false},
        {"report.log", "report2.log", false},
        {"report7.log", "report.log", false},
        {"7", "123", true},
        {"thesis.docx", "report_2025-01-07.log", false},
        {"report.log", "report.log", true},
        {"", "", true},
        {"", "1", false},
        {"a1", "a", false},
    };
    // Each pair is checked both ways round, so the relation is symmetric. A run of digits matches
    // a run of any length, as 7 against 123 does, but never a missing run, as report.log against
    // report2.log shows.
    for (const auto& [a, b, same] : cases) {
        EXPECT_EQ(ks::sameButForDigits(a, b), same) << '"' << a << "\" and \"" << b << '"';
        EXPECT_EQ(ks::sameButForDigits(b, a), same) << '"' << b << "\" and \"" << a << '"';
    }
}
