/*
 * Unit tests pin the visible behaviour of small shared core types: the numeric order and text form
 * of error severities, the text of the not-implemented exception, the hex colour and record id
 * patterns, timestamp and empty-value formatting, and the default build version. The timestamp
 * test changes the TZ variable for single blocks through ScopedTimeZone, so it can expect exact
 * clock text for known zones. The tests share no state except the process environment, which that
 * helper puts back when each block ends.
 */
#include "pkg_core/constants/ks_regexes.h"
#include "pkg_core/enums/error_severity.h"
#include "pkg_core/exceptions/not_implemented_exception.h"
#include "pkg_core/mixins/ks_formatters_mixin.h"
#include "pkg_core/vo/ks_build_version.h"

#include "ks_platform/date_time.h"

#include "ks_testing/temp_home.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

namespace
{

// Sets the time zone for the life of the object (the C library reads TZ only on tzset()).
class ScopedTimeZone
{
public:
    // The ScopedEnv is built in place, so TZ is already set when tzset() reads it.
    explicit ScopedTimeZone(const char* zone)
        : m_env(std::in_place, "TZ", zone)
    {
        tzset();
    }
    ~ScopedTimeZone()
    {
        // The old environment is put back first and tzset() runs after it, so code that runs later
        // sees the previous zone and not the test's.
        m_env.reset();
        tzset();
    }

private:
    // Held in an optional so the destructor can end the override at a chosen moment, before the
    // final tzset().
    std::optional<ks::testing::ScopedEnv> m_env;
};

} // namespace

TEST(ErrorSeverity, KeepsItsOrderAndTextForm)
{
    // The numbers are part of the contract: error is the lowest, then warning, then info.
    EXPECT_EQ(static_cast<int>(ks::ErrorSeverity::error), 0);
    EXPECT_EQ(static_cast<int>(ks::ErrorSeverity::warning), 1);
    EXPECT_EQ(static_cast<int>(ks::ErrorSeverity::info), 2);
    EXPECT_EQ(ks::toString(ks::ErrorSeverity::error), "ErrorSeverity.error");
    EXPECT_EQ(ks::toString(ks::ErrorSeverity::warning), "ErrorSeverity.warning");
    EXPECT_EQ(ks::toString(ks::ErrorSeverity::info), "ErrorSeverity.info");
}

TEST(NotImplementedException, PrintsItsMessageOrNull)
{
    const ks::NotImplementedException none;
    EXPECT_EQ(none.toString(), "NotImplementedException: message=null");
    // A default-built exception has no message: message() tests false and the printed text says
    // null.
    EXPECT_FALSE(none.message());
    EXPECT_EQ(ks::NotImplementedException("list").toString(), "NotImplementedException: message=list");
    EXPECT_STREQ(none.what(), "NotImplementedException: message=null");
}

TEST(KSRegexes, HexColoursAndRecordIds)
{
    // Only the three- and six-digit forms after a leading # pass. A trailing blank fails, so the
    // whole text must match.
    const std::pair<const char*, bool> colours[] = {
        {"#abc", true},    {"#A1B2C3", true}, {"#aBc123", true}, {"#abcd", false},
        {"#abcde", false}, {"abc", false},    {"#abc ", false},  {"#ggg", false},
    };
    for (const auto& [text, expected] : colours)
        EXPECT_EQ(ks::looksLikeHexColor(text), expected) << '"' << text << '"';

    const std::pair<const char*, bool> ids[] = {
        {"#12:3", true}, {" #12:3", false}, {"12:3", false}, {"#12:", false}, {"#12:3\n", false}, {"", false},
    };
    // std::regex_match needs the whole text to match, so a leading blank or a trailing newline
    // fails.
    for (const auto& [text, expected] : ids)
        EXPECT_EQ(std::regex_match(text, ks::reOrientDbRecordId()), expected) << '"' << text << '"';
}

TEST(KSFormattersMixin, FormatTimestampWritesLocalTimeToTheMillisecond)
{
    // Zero and negative timestamps print as --, the same placeholder that nullForEmpty maps to no
    // value.
    EXPECT_EQ(ks::KSFormattersMixin::formatTimestamp(0), "--");
    EXPECT_EQ(ks::KSFormattersMixin::formatTimestamp(-5), "--");
    // The instant is built from a local date, so the expected text holds in whatever zone the test
    // runs.
    const auto local = ks::DateTime::local(2025, 1, 7, 10, 56, 9, 123).millisecondsSinceEpoch();
    EXPECT_EQ(ks::KSFormattersMixin::formatTimestamp(local), "2025-01-07 10:56:09.123");
    {
        ScopedTimeZone zone("UTC0");
        EXPECT_EQ(ks::KSFormattersMixin::formatTimestamp(1), "1970-01-01 00:00:00.001");
    }
    {
        // In POSIX TZ form, CET-1 is one hour east of UTC, so epoch plus 1 ms reads 01:00:00.001.
        ScopedTimeZone zone("CET-1");
        EXPECT_EQ(ks::KSFormattersMixin::formatTimestamp(1), "1970-01-01 01:00:00.001");
    }
}

TEST(KSFormattersMixin, NullForEmpty)
{
    EXPECT_EQ(ks::KSFormattersMixin::nullForEmpty(""), std::nullopt);
    EXPECT_EQ(ks::KSFormattersMixin::nullForEmpty("--"), std::nullopt);
    EXPECT_EQ(ks::KSFormattersMixin::nullForEmpty("Name"), "Name");
}

TEST(KSBuildVersion, DefaultsToTheUnknownBuild)
{
    // A default KSBuildVersion fills every field with a placeholder built on the epoch and on
    // zero, and it compares unequal to a real build.
    const ks::KSBuildVersion fallback;
    EXPECT_EQ(fallback.name(), "unknown");
    EXPECT_EQ(fallback.build(), "Build 1970-01-01 - 00:00:00");
    EXPECT_EQ(fallback.revision(), "Revision 0");
    EXPECT_EQ(fallback.version(), "Version 0.0.0");
    EXPECT_NE(fallback,
              ks::KSBuildVersion("korvel_shop_duplicates_report", "Build 2025-01-07 - 10:56:09", "Revision 27338",
                                 "Version 0.0.12"));
}
