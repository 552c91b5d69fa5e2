/*
 * Checks ks::isRecordId against a table of strings: only a hash, digits, a colon and digits, with
 * nothing before, between or after, is accepted.
 */
#include "tessel_desktop/core/util/record_util.h"

#include <gtest/gtest.h>

TEST(RecordId, AcceptsOnlyHashDigitsColonDigits)
{
    const std::pair<const char*, bool> cases[] = {
        {"#12:3", true},    {"#0:0", true},    {"#123456:7890", true}, {" #12:3", false}, {"#12:3 ", false},
        {"12:3", false},    {"#12:", false},   {"#:3", false},         {"#1a:3", false},  {"#12:3x", false},
        {"#12:3\n", false}, {"##12:3", false}, {"#12;3", false},       {"", false},       {"   ", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ks::isRecordId(text), expected) << '"' << text << '"';
}
