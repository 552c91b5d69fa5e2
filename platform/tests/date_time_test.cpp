/*
 * Checks that DateTime keeps the fields it is built from and writes ISO 8601 text, adding Z only
 * for UTC values and rolling fields that are out of range into the next unit. Converting between
 * UTC and local keeps the instant, and a TestClock fixes DateTime::now and Clock until it is
 * destroyed.
 */
#include "ks_platform/clock.h"
#include "ks_platform/date_time.h"

#include "ks_testing/test_clock.h"

#include <gtest/gtest.h>

using ks::DateTime;

TEST(DateTime, LocalFieldsRoundTripAndWriteIso8601)
{
    const DateTime withMicros = DateTime::local(2025, 1, 7, 10, 56, 9, 123, 456);
    EXPECT_FALSE(withMicros.isUtc());
    EXPECT_EQ(withMicros.year(), 2025);
    EXPECT_EQ(withMicros.month(), 1);
    EXPECT_EQ(withMicros.day(), 7);
    EXPECT_EQ(withMicros.hour(), 10);
    EXPECT_EQ(withMicros.minute(), 56);
    EXPECT_EQ(withMicros.second(), 9);
    EXPECT_EQ(withMicros.millisecond(), 123);
    EXPECT_EQ(withMicros.microsecond(), 456);
    // A value built with microseconds writes six fraction digits; the next line, built without
    // them, writes three.
    EXPECT_EQ(withMicros.toIso8601String(), "2025-01-07T10:56:09.123456");
    EXPECT_EQ(DateTime::local(2025, 1, 7, 10, 56, 9, 123).toIso8601String(), "2025-01-07T10:56:09.123");
    // Month 13 of 2025 rolls over into January 2026 instead of being refused.
    EXPECT_EQ(DateTime::local(2025, 13, 1).toIso8601String(), "2026-01-01T00:00:00.000");
}

TEST(DateTime, UtcValuesEndInZAndShareTheInstantWithTheirLocalForm)
{
    const DateTime utc = DateTime::utc(2025, 1, 7, 10, 56, 9, 123);
    // 10:56:09.123 UTC on that day is 1736247369 whole seconds after the epoch, plus 123 ms.
    EXPECT_EQ(utc.millisecondsSinceEpoch(), 1736247369123);
    EXPECT_EQ(utc.toIso8601String(), "2025-01-07T10:56:09.123Z");
    EXPECT_EQ(utc.toLocal().millisecondsSinceEpoch(), utc.millisecondsSinceEpoch());
    EXPECT_EQ(utc.toLocal().toUtc(), utc);
    // Equality compares the UTC flag as well as the instant, so the local form differs even though
    // its milliseconds match.
    EXPECT_NE(utc.toLocal(), utc);

    const std::pair<DateTime, const char*> cases[] = {
        {DateTime::fromMicrosecondsSinceEpoch(-1, true), "1969-12-31T23:59:59.999999Z"},
        {DateTime::fromMillisecondsSinceEpoch(0, true), "1970-01-01T00:00:00.000Z"},
        {DateTime::utc(12345, 1, 1), "+012345-01-01T00:00:00.000Z"},
        {DateTime::utc(5, 6, 7), "0005-06-07T00:00:00.000Z"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(value.toIso8601String(), text);
}

TEST(Clock, TestClockFixesTheTimeUntilItGoes)
{
    const auto fixed = DateTime::utc(2025, 1, 7, 10, 56, 9, 123).timePoint();
    {
        ks::testing::TestClock clock(fixed);
        EXPECT_EQ(DateTime::now(), DateTime(fixed));
        // now() gives a local value even though the fixed instant came from a UTC one.
        EXPECT_FALSE(DateTime::now().isUtc());
        clock.advance(std::chrono::milliseconds(5));
        // The fixed 1736247369123 plus the 5 ms advance.
        EXPECT_EQ(ks::Clock::currentMillisecondsSinceEpoch(), 1736247369128);
    }
    // Once the test clock is gone, the real time returns, and it is later than the fixed instant.
    EXPECT_GT(ks::Clock::now(), fixed);
}
