#include "ks_platform/decimal.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

TEST(Decimal, ReadsTheNearestDoubleOfAWholeDecimalText)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const std::pair<const char*, double> cases[] = {
        {"0", 0.0},
        {"-12.5e3", -12500.0},
        {"+1.", 1.0},
        {".5", 0.5},
        {"0.1", 0.1},
        {"1E+2", 100.0},
        {"9007199254740993", 9007199254740992.0}, // halfway: rounds to even
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"4.9e-324", 4.9406564584124654e-324}, // the smallest subnormal is kept
        {"1e400", infinity},
        {"-1e400", -infinity},
        {"1e-400", 0.0},
    };
    for (const auto& [text, expected] : cases) {
        const auto value = ks::parseDecimal(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(*value, expected) << text;
    }
    const auto negativeZero = ks::parseDecimal("-1e-400");
    ASSERT_TRUE(negativeZero.has_value());
    EXPECT_TRUE(*negativeZero == 0.0 && std::signbit(*negativeZero));
}

TEST(Decimal, RefusesWhatIsNotWhollyADecimalNumber)
{
    for (const char* text : {"", "+", ".", "e5", "1e", "1e+", " 1", "1 ", "0x10", "inf", "nan", "1,5", "1.2.3", "--1"})
        EXPECT_FALSE(ks::parseDecimal(text).has_value()) << '"' << text << '"';
}

TEST(Decimal, IgnoresTheProcessLocale)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "nl_NL.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const auto value = ks::parseDecimal("1.5");
    std::setlocale(LC_NUMERIC, previous.c_str());
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 1.5);
}
