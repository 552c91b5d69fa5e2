/*
 * Checks the number helpers. doubleToText prints the shortest text that reads back to the same
 * double and adds ".0" to whole values. parseInteger and parseDouble return nullopt instead of a
 * partial or out-of-range reading. The rounding helpers map NaN and overflow onto fixed int64
 * results.
 */
#include "pkg_colors/utils/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Numbers, DoubleToTextIsShortestWithDotZeroOnWholeValues)
{
    // The exponent form starts below 0.000001 and at 1e21. 1.2345678901234568e20 prints as 21
    // digits plus ".0". Infinity and NaN print as words.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {120.0, "120.0"},
        {0.25, "0.25"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.000001, "0.000001"},
        {1.5e-7, "1.5e-7"},
        {1e21, "1e+21"},
        {1.2345678901234568e20, "123456789012345680000.0"},
        {-2.5, "-2.5"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ks::doubleToText(value), text);
    EXPECT_EQ(ks::doubleToText(std::nan("")), "NaN");
}

TEST(Numbers, ParseIntegerAcceptsOnlyWholeNumbers)
{
    // Surrounding spaces and a plus sign are accepted. A lone sign, a fraction, a "0x" prefix or
    // one past the int64 maximum gives nullopt.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"42", 42},
        {" -7 ", -7},
        {"+3", 3},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ks::parseInteger(text), expected) << '"' << text << '"';
    // The second argument is the base. Letters are read in either case, and a character outside
    // the base rejects the whole text.
    EXPECT_EQ(ks::parseInteger("fF", 16), 255);
    EXPECT_EQ(ks::parseInteger("G1", 16), std::nullopt);
}

TEST(Numbers, ParseDoubleAndGuardedRounding)
{
    // "inf" is rejected, while "NaN" is accepted and "1e999" overflows to infinity instead of
    // failing. "1e" with no exponent digits is rejected.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"50", 50.0},          {" 2.5 ", 2.5},
        {"-.5", -0.5},         {"1e3", 1000.0},
        {"+1E-2", 0.01},       {"abc", std::nullopt},
        {"", std::nullopt},    {"1e", std::nullopt},
        {"inf", std::nullopt}, {"1e999", std::numeric_limits<double>::infinity()},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ks::parseDouble(text), expected) << '"' << text << '"';
    EXPECT_TRUE(std::isnan(*ks::parseDouble("NaN")));

    // Halves round away from zero. NaN gives 0 and a huge value saturates to the maximum.
    // Truncation drops the fraction towards zero, so -2.9 gives -2.
    EXPECT_EQ(ks::roundToInt64(2.5), 3);
    EXPECT_EQ(ks::roundToInt64(-2.5), -3);
    EXPECT_EQ(ks::roundToInt64(std::nan("")), 0);
    EXPECT_EQ(ks::roundToInt64(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ks::truncateToInt64(-2.9), -2);
}
