#include "ks_platform/string_util.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

TEST(StringUtil, JoinedPutsTheSeparatorBetweenEachTwoParts)
{
    const std::pair<Lines, std::string> cases[] = {
        {{}, ""}, {{"a"}, "a"}, {{"a", "b", "c"}, "a, b, c"}, {{"", "b"}, ", b"}, {{"a", ""}, "a, "},
    };
    for (const auto& [parts, text] : cases)
        EXPECT_EQ(ks::joined(parts, ", "), text);
}

TEST(StringUtil, SplitLinesKeepsEmptyLinesAndTheRestAfterTheLastLineFeed)
{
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
