/*
 * Tests the encoding helpers: Base64, URI-component and form-component encoding, each checked
 * against its decoder, and path-segment encoding on its own. It also covers reading a single hex
 * digit and checks that uuidV1 gives distinct version-one texts.
 */
#include "ks_platform/encoding.h"
#include "ks_platform/uuid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

TEST(Encoding, Base64RoundTripsAndRejectsMalformedText)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"{\"a\":\"\xC3\xA9\"}", "eyJhIjoiw6kifQ=="},
        {std::string("\0\xff", 2), "AP8="},
    };
    for (const auto& [bytes, encoded] : cases) {
        EXPECT_EQ(ks::base64Encode(bytes), encoded);
        EXPECT_EQ(ks::base64Decode(encoded), bytes) << encoded;
    }
    // Refused are padding that leaves a group short, padding in the middle, a character outside
    // the alphabet, and padding at the start.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "=Zm9"})
        EXPECT_EQ(ks::base64Decode(bad), std::nullopt) << bad;
}

TEST(Encoding, UriComponentKeepsOnlyTheUnreservedMarks)
{
    const std::pair<const char*, const char*> cases[] = {
        {"abcXYZ019", "abcXYZ019"}, {"-_.!~*'()", "-_.!~*'()"},
        {"a b", "a%20b"},           {"p@ss/w:rd?&=#%+", "p%40ss%2Fw%3Ard%3F%26%3D%23%25%2B"},
        {"\xC3\xA9", "%C3%A9"},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(ks::encodeUriComponent(text), encoded) << text;
        EXPECT_EQ(ks::decodePercent(encoded), std::string(text));
    }
    // A truncated escape or a non-hex digit makes the whole decode fail with nullopt.
    EXPECT_EQ(ks::decodePercent("%4"), std::nullopt);
    EXPECT_EQ(ks::decodePercent("%G0"), std::nullopt);
}

TEST(Encoding, HexValueReadsDigitsOfEitherCaseAndNothingNextToThem)
{
    const std::pair<char, int> cases[] = {
        {'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15},  {'/', -1},
        {':', -1}, {'@', -1}, {'G', -1}, {'`', -1}, {'g', -1}, {'\0', -1},
    };
    for (const auto& [digit, value] : cases)
        EXPECT_EQ(ks::hexValue(digit), value) << digit;
}

TEST(Encoding, FormComponentsRoundTrip)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ks.customer.persister.get.customer.by.name", "ks.customer.persister.get.customer.by.name"},
        {"base64:eyJhIjoxfQ==", "base64%3AeyJhIjoxfQ%3D%3D"},
        {"a b+c&d=e", "a+b%2Bc%26d%3De"},
        {"-._~", "-._~"},
        {"\xC3\xA9", "%C3%A9"},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(ks::encodeFormComponent(text), encoded) << text;
        EXPECT_EQ(ks::decodeFormComponent(encoded), text) << encoded;
    }
    // Unlike decodePercent, the form decoder does not fail: '+' still becomes a space, while a
    // lone '%' and malformed escapes are kept as written.
    EXPECT_EQ(ks::decodeFormComponent("100%+%zz%4"), "100% %zz%4");
}

TEST(Encoding, PathSegmentEncodesOnlyWhatWouldChangeThePath)
{
    const std::pair<const char*, const char*> cases[] = {
        {"12:3-abc_DEF.~", "12:3-abc_DEF.~"},
        {"#12:3", "%2312:3"},
        {"a/b", "a%2Fb"},
        {"..", ".."},
        {"x?y#z", "x%3Fy%23z"},
        {"100%", "100%25"},
        {"sp ace", "sp%20ace"},
        {"@!$&'()*+,;=", "@!$&'()*+,;="},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(ks::encodePathSegment(text), encoded) << text;
}

TEST(Uuid, GivesDistinctVersionOneTexts)
{
    // The third group starts with 1 for version one, and the fourth group starts with 8, 9, a or b
    // for the variant.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const auto id = ks::uuidV1();
        ASSERT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    // The set holds 1000 entries only if no text repeated.
    EXPECT_EQ(seen.size(), 1000u);
}
