/*
 * Tests ks::Version, parsed from semantic version text, and ks::VersionConstraint, a range of
 * versions parsed from manifest text. The Version tests cover its parts, keeping the original text
 * next to a canonical form, rejection through FormatException, and ordering. Each constraint case
 * is parsed, written back, parsed again to an equal constraint, and tested with allows against
 * sample versions. Constraints compare equal by the versions they allow. nextBreaking, which caret
 * ranges depend on, is tested at the top of the 64-bit range.
 */
#include "ks_platform/format_exception.h"
#include "ks_platform/semver.h"

#include <gtest/gtest.h>

using ks::Version;
using ks::VersionConstraint;

TEST(Version, ParsesPartsAndKeepsItsText)
{
    const Version v = Version::parse("1.2.3-beta.11+exp.5");
    EXPECT_EQ(v.major(), 1u);
    EXPECT_EQ(v.minor(), 2u);
    EXPECT_EQ(v.patch(), 3u);
    // Pre-release and build identifiers are split at dots and kept as text.
    EXPECT_EQ(v.preRelease(), (std::vector<std::string>{"beta", "11"}));
    EXPECT_EQ(v.build(), (std::vector<std::string>{"exp", "5"}));
    EXPECT_TRUE(v.isPreRelease());
    EXPECT_EQ(v.toString(), "1.2.3-beta.11+exp.5");

    // Leading zeros are accepted; toString keeps the input as written, and canonicalizedVersion
    // drops them.
    const Version padded = Version::parse("01.002.3+build-7");
    EXPECT_EQ(padded.toString(), "01.002.3+build-7");
    EXPECT_EQ(padded.canonicalizedVersion(), "1.2.3+build-7");
    EXPECT_FALSE(padded.isPreRelease());

    // The constructor takes the three numbers plus dot-separated pre-release and build text and
    // validates that text like parse does.
    EXPECT_EQ(Version(4, 0, 1, "rc.1", "9").toString(), "4.0.1-rc.1+9");
    // The largest 64-bit value parses; one more, in the list below, must be rejected.
    EXPECT_EQ(Version::parse("18446744073709551615.0.0").major(), UINT64_MAX);
}

TEST(Version, RejectsMalformedTextWithAFormatError)
{
    // Covers missing and extra parts, a prefix, surrounding spaces, empty pre-release or build, an
    // empty identifier, an underscore, empty or signed numbers, letters, overflow and a suffix
    // without '-'.
    for (const char* text : {"", "1", "1.2", "1.2.3.4", "v1.2.3", " 1.2.3", "1.2.3 ", "1.2.3-", "1.2.3+", "1.2.3-a..b",
                             "1.2.3-a_b", "1..3", "1.-2.3", "a.b.c", "18446744073709551616.0.0", "1.2.3beta"}) {
        EXPECT_THROW(Version::parse(text), ks::FormatException) << '"' << text << '"';
    }
    try {
        Version::parse("1.0");
        FAIL();
    } catch (const ks::FormatException& e) {
        EXPECT_EQ(e.toString(), "FormatException: Could not parse version \"1.0\".");
    }
    EXPECT_THROW(Version(1, 0, 0, "a..b"), ks::FormatException);
}

TEST(Version, OrdersByPrecedenceWithBuildAsTieBreak)
{
    // Each is older than the next.
    const char* ascending[] = {"0.9.9",      "1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta",
                               "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",
                               "1.0.0",      "1.0.0+1",      "1.0.0+2",       "1.0.0+10",
                               "1.0.1",      "1.2.0",        "1.10.0",        "2.0.0"};
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const Version older = Version::parse(ascending[i]);
        const Version newer = Version::parse(ascending[i + 1]);
        EXPECT_LT(older, newer) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_GT(newer, older) << ascending[i + 1] << " > " << ascending[i];
        EXPECT_NE(older, newer);
    }
    // Leading zeros do not affect equality, neither in the core numbers nor in numeric pre-release
    // identifiers.
    EXPECT_EQ(Version::parse("01.2.03"), Version::parse("1.2.3"));
    EXPECT_EQ(Version::parse("1.0.0-rc.01"), Version::parse("1.0.0-rc.1"));
    EXPECT_LT(Version::parse("0.0.12"), Version::parse("0.0.13"));
}

TEST(VersionConstraint, ParsesTheManifestFormsAndWritesThemBack)
{
    struct Case
    {
        const char* text;
        const char* written;
        std::vector<const char*> allowed;
        std::vector<const char*> refused;
    };
    // Each case gives the input, the normalised form it is written as, and versions it must allow
    // or refuse.
    const Case cases[] = {
        {"any", "any", {"0.0.0", "99.0.0-dev"}, {}},
        {"  any ", "any", {"1.0.0"}, {}},
        {"1.2.3", "1.2.3", {"1.2.3"}, {"1.2.4", "1.2.3-dev"}},
        {"^1.2.3", "^1.2.3", {"1.2.3", "1.9.0"}, {"1.2.2", "2.0.0"}},
        {"^0.2.3", "^0.2.3", {"0.2.3", "0.2.9"}, {"0.3.0"}},
        {"^0.0.3", "^0.0.3", {"0.0.3", "0.0.9"}, {"0.1.0"}},
        {">=1.0.0 <2.0.0", ">=1.0.0 <2.0.0", {"1.0.0", "1.99.0"}, {"0.9.0", "2.0.0"}},
        {">=1.0.0<2.0.0", ">=1.0.0 <2.0.0", {"1.5.0"}, {"2.0.0"}},
        {">= 1.0.0  <= 2.0.0", ">=1.0.0 <=2.0.0", {"2.0.0"}, {"2.0.1"}},
        {">1.0.0", ">1.0.0", {"1.0.1"}, {"1.0.0"}},
        {"<3.0.0", "<3.0.0", {"0.0.1"}, {"3.0.0"}},
        {">=3.0.0 <4.0.0 >=3.2.0", ">=3.2.0 <4.0.0", {"3.2.0"}, {"3.1.9"}},
        {"^1.2.3 <1.5.0", ">=1.2.3 <1.5.0", {"1.4.0"}, {"1.5.0"}},
        {" >=2.0.0  <1.0.0 ", ">=2.0.0  <1.0.0", {}, {"1.5.0"}},
        {"1.0.0 2.0.0", "1.0.0 2.0.0", {}, {"1.0.0", "2.0.0"}},
        {">=1.0.0 <=1.0.0", "1.0.0", {"1.0.0"}, {"1.0.1"}},
        {">=1.0.0-beta <1.0.0", ">=1.0.0-beta <1.0.0", {"1.0.0-rc.1"}, {"1.0.0"}},
    };
    // For "^0.0.3" the bound is 0.1.0, not 0.0.4, so 0.0.9 is allowed; for "^0.2.3" it is 0.3.0.
    for (const auto& c : cases) {
        const VersionConstraint constraint = VersionConstraint::parse(c.text);
        EXPECT_EQ(constraint.toString(), c.written) << c.text;
        // Writing and parsing again must give an equal constraint, even for the empty range, whose
        // written text keeps its inner spacing.
        EXPECT_EQ(VersionConstraint::parse(constraint.toString()), constraint) << c.text;
        for (const char* v : c.allowed)
            EXPECT_TRUE(constraint.allows(Version::parse(v))) << c.text << " allows " << v;
        for (const char* v : c.refused)
            EXPECT_FALSE(constraint.allows(Version::parse(v))) << c.text << " refuses " << v;
    }
}

TEST(VersionConstraint, RejectsMalformedTextWithAFormatError)
{
    // Rejects empty text, words other than any, any combined with a version, an operator without a
    // version, an incomplete version, = and ~, alternatives with ||, a doubled caret and a comma
    // separator.
    for (const char* text : {"", "  ", "anything", "any 1.0.0", "^", ">=", ">=1.0", "=1.0.0", "~1.0.0", "1.0.0 ||2.0.0",
                             "^^1.0.0", ">=1.0.0,<2.0.0"}) {
        EXPECT_THROW(VersionConstraint::parse(text), ks::FormatException) << '"' << text << '"';
    }
    try {
        VersionConstraint::parse(">=x");
        FAIL();
    } catch (const ks::FormatException& e) {
        EXPECT_EQ(e.message(), "Could not parse version constraint \">=x\".");
    }
}

TEST(VersionConstraint, ComparesByTheVersionsItAllows)
{
    // A caret range equals the explicit range it stands for; ">=1.2.3 <=2.0.0" also allows 2.0.0,
    // so it differs.
    EXPECT_EQ(VersionConstraint::parse("^1.2.3"), VersionConstraint::parse(">=1.2.3 <2.0.0"));
    EXPECT_EQ(VersionConstraint::parse("1.2.3"), VersionConstraint::exactly(Version::parse("1.2.3")));
    // Any range that allows nothing equals empty(), whatever bounds produced it.
    EXPECT_EQ(VersionConstraint::parse(">=2.0.0 <1.0.0"), VersionConstraint::empty());
    EXPECT_NE(VersionConstraint::parse("^1.2.3"), VersionConstraint::parse(">=1.2.3 <=2.0.0"));
    EXPECT_NE(VersionConstraint::any(), VersionConstraint::empty());
    EXPECT_EQ(VersionConstraint::empty().toString(), "<empty>");
    EXPECT_TRUE(VersionConstraint::parse("any").isAny());
    EXPECT_EQ(VersionConstraint::compatibleWith(Version::parse("2.1.0")).toString(), "^2.1.0");
    EXPECT_EQ(VersionConstraint::range(Version::parse("1.0.0"), std::nullopt).toString(), ">=1.0.0");
}

// The next breaking version raises the major number (the minor one for 0.x); a number that is
// already the largest there is cannot be raised and would otherwise wrap round to 0.
TEST(Version, NextBreakingRefusesANumberItCannotRaise)
{
    EXPECT_EQ(Version::parse("1.2.3").nextBreaking().toString(), "2.0.0");
    EXPECT_EQ(Version::parse("0.2.3").nextBreaking().toString(), "0.3.0");
    // Raising to the largest 64-bit value itself still works.
    EXPECT_EQ(Version::parse("18446744073709551614.5.0").nextBreaking().toString(), "18446744073709551615.0.0");
    EXPECT_EQ(Version::parse("0.18446744073709551614.1").nextBreaking().toString(), "0.18446744073709551615.0");
    // Raising past the largest value throws, directly, through compatibleWith, and inside a caret
    // constraint, where the error carries the constraint's message.
    for (const char* text : {"18446744073709551615.0.0", "0.18446744073709551615.7"}) {
        EXPECT_THROW(Version::parse(text).nextBreaking(), ks::FormatException) << text;
        EXPECT_THROW(VersionConstraint::compatibleWith(Version::parse(text)), ks::FormatException) << text;
        try {
            VersionConstraint::parse(std::string("^") + text);
            ADD_FAILURE() << text;
        } catch (const ks::FormatException& e) {
            EXPECT_EQ(e.message(), "Could not parse version constraint \"^" + std::string(text) + "\".");
        }
    }
    // Bounds do not need the next breaking version.
    EXPECT_EQ(VersionConstraint::parse(">=18446744073709551615.0.0").toString(), ">=18446744073709551615.0.0");
}
