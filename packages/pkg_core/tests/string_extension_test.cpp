/*
 * Table-driven tests of the free string helpers. Each case computes its result while the table is
 * built, and one loop compares it with the expected value, labelling any failure with the case's
 * description. The cases pin edge behaviour: clamped or negative positions in the slicing helpers,
 * absent separators returning the whole text, and Unicode spaces in trimming. A separate test
 * checks that getRange throws RangeError for a start outside the text or an end before the start.
 */
#include "pkg_core/exceptions/range_error.h"
#include "pkg_core/extensions/string_extension.h"

#include <gtest/gtest.h>

TEST(StringExtension, TextResults)
{
    // Because actual is computed when the table is initialised, a helper that throws aborts the
    // whole test before any comparison runs.
    struct Case
    {
        const char* what;
        std::string actual;
        std::string expected;
    };
    // Worked examples: getRange lowers an end past the length, so ("abc", 1, 99) gives "bc".
    // stringSlice counts negative positions from the end, so -2 on "abcde" starts at "d"; it
    // clamps a start far before the text to zero and gives empty text when the start lies after
    // the end. removeTrailing drops one final dot only. Without its start marker, between takes
    // text from the beginning up to the end marker. resolveSoftHyphen turns each hyphen pair into
    // a soft hyphen and keeps a leftover single hyphen, but a text that is only "--" stays
    // unchanged.
    const Case cases[] = {
        {"trimAll collapses blank runs", ks::trimAll("  one    two  "), "one two"},
        {"trimAll keeps tabs between words", ks::trimAll("one\t\ttwo"), "one\t\ttwo"},
        {"trimAll trims Unicode spaces", ks::trimAll("\u00A0\u3000x\u2009\n"), "x"},
        {"trimMid of three blanks", ks::trimMid("a   b"), "a b"},
        {"trimMid keeps ends", ks::trimMid(" a "), " a "},
        {"surround", ks::surround("jan"), "/jan/"},
        {"getRange to the end", ks::getRange("abcdef", 2), "cdef"},
        {"getRange with end", ks::getRange("abcdef", 1, 3), "bc"},
        {"getRange lowers a large end", ks::getRange("abc", 1, 99), "bc"},
        {"getRange empty at the end", ks::getRange("abc", 3), ""},
        {"stringSlice negative start", ks::stringSlice("abcde", -2), "de"},
        {"stringSlice negative end", ks::stringSlice("abcde", 0, -1), "abcd"},
        {"stringSlice start beyond", ks::stringSlice("abcde", 7), ""},
        {"stringSlice start after end", ks::stringSlice("abcde", 3, 1), ""},
        {"stringSlice start far before", ks::stringSlice("abcde", -9, 2), "ab"},
        {"slice", ks::slice("abcde", 1, 3), "bc"},
        {"removeTrailing of empty", ks::removeTrailing(""), ""},
        {"removeTrailing of two dots", ks::removeTrailing("v1.."), "v1."},
        {"removeTrailing without dot", ks::removeTrailing("v1"), "v1"},
        {"beforeFirst", ks::beforeFirst("a.b.c", "."), "a"},
        {"beforeFirst absent", ks::beforeFirst("abc", "."), "abc"},
        {"beforeLast", ks::beforeLast("a.b.c", "."), "a.b"},
        {"beforeLast absent", ks::beforeLast("abc", "."), "abc"},
        {"afterFirst", ks::afterFirst("key: value: x", ": "), "value: x"},
        {"afterFirst absent", ks::afterFirst("abc", ":"), "abc"},
        {"between quotes", ks::between(R"(name: "pkg" rest "x")", "\"", "\""), "pkg"},
        {"between without start", ks::between("abc)def)", "(", ")"), "abc"},
        {"right", ks::right("abcdef", 2), "ef"},
        {"right of one character", ks::right("a", 1), "a"},
        {"right of empty", ks::right("", 1), ""},
        {"resolveSoftHyphen leaves --", ks::resolveSoftHyphen("--"), "--"},
        {"resolveSoftHyphen of three hyphens", ks::resolveSoftHyphen("a---b"), "a\u00AD-b"},
        {"resolveSoftHyphen of two pairs", ks::resolveSoftHyphen("x----y"), "x\u00AD\u00ADy"},
    };
    // A single loop checks every case, and each failure is labelled with its what text.
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(StringExtension, TruthResults)
{
    // Each tuple holds a label, a computed truth and an expected truth. isBlank reports a broken
    // UTF-8 sequence as not blank rather than trimming it away.
    const std::tuple<const char*, bool, bool> cases[] = {
        {"isBlank of empty", ks::isBlank(""), true},
        {"isBlank of blanks", ks::isBlank("   "), true},
        {"isBlank of text", ks::isBlank(" a "), false},
        {"isNotBlank of text", ks::isNotBlank("a"), true},
        {"isNotBlank of tab", ks::isNotBlank("\t"), false},
        {"equals", ks::equals("Abc", "Abc"), true},
        {"equals is case-sensitive", ks::equals("Abc", "abc"), false},
        {"equalsIgnoreCase", ks::equalsIgnoreCase("RAL 1000", "ral 1000"), true},
        {"equalsIgnoreCase differs", ks::equalsIgnoreCase("RAL 1000", "RAL 1001"), false},
        {"notStartsWith", ks::notStartsWith("name", "na"), false},
        {"notStartsWith other", ks::notStartsWith("name", "x"), true},
        {"notContains", ks::notContains("name", "am"), false},
        {"notContains other", ks::notContains("name", "x"), true},
        {"looks at invalid UTF-8 without trimming it", ks::isBlank("\xE2\x80"), false},
    };
    for (const auto& [what, actual, expected] : cases)
        EXPECT_EQ(actual, expected) << what;

    // compareToIgnoreCase returns a sign, like strcmp. In the last case the texts compare
    // character by character after case folding: "0" sorts after " ", so "10" ranks above "1 ".
    EXPECT_EQ(ks::compareToIgnoreCase("Blue", "blue"), 0);
    EXPECT_LT(ks::compareToIgnoreCase("apple", "Banana"), 0);
    EXPECT_GT(ks::compareToIgnoreCase("P 10 U", "p 1 u"), 0);
}

TEST(StringExtension, GetRangeRejectsPositionsOutsideTheText)
{
    // Start 4 is past the length of 3 and -1 lies before the text. A start equal to the length is
    // allowed and gives empty text, as the table shows.
    EXPECT_THROW(ks::getRange("abc", 4), ks::RangeError);
    EXPECT_THROW(ks::getRange("abc", -1), ks::RangeError);
    EXPECT_THROW(ks::getRange("abc", 2, 1), ks::RangeError);
}
