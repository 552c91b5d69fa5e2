/*
 * Checks the colour values and conversions of colors.h. It covers parsing with RGB::fromString,
 * HEX2RGB and shortHex, and the equality, order, hash and text of RGB and HSL. It also covers the
 * RGB and HSL conversions, including an exhaustive round trip over every opaque 8-bit colour, and
 * monochrome, contrast, darken and lighten. For each HEX2RGB case, a LogCapture records which
 * inputs log an "Invalid hex color" message on the "Colors" logger. argb() turns a colour into
 * comparable text, so a failing case prints all four channels.
 */
#include "pkg_colors/colors.h"

#include "ks_testing/log_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <unordered_set>

namespace
{

// Writes the alpha first and then the three channels, so RGB(255, 30, 144, 255) gives "255; 30,
// 144, 255". toValues alone would leave the alpha out of failure messages.
std::string argb(const ks::RGB& rgb)
{
    std::ostringstream out;
    out << rgb.alpha() << "; " << rgb.toValues();
    return out.str();
}

// The messages of the "Colors" logger.
std::vector<std::string> colorMessages(const ks::testing::LogCapture& capture)
{
    // Records of other loggers are ignored. Every record of this logger must be at INFO level.
    std::vector<std::string> messages;
    for (const ks::LogRecord& record : capture.recordsOf("Colors")) {
        EXPECT_EQ(record.level, ks::Level::INFO);
        messages.push_back(record.message);
    }
    return messages;
}

// fromString saturates an infinite or huge percentage to this largest int64 value.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

} // namespace

TEST(RgbFromString, ReadsHexNamesAndRgbForms)
{
    // "transparent" in any case gives alpha 0. A fourth rgba value is ignored and the alpha stays
    // 255. Percentages scale to 255 and round halves up: 50 % gives 127.5, then 128; 10 % gives
    // 25.5, then 26. Nothing clamps, so 200 % gives 510. "x" and "1.5" are not whole numbers and
    // read as 0. "#gray" finds the named "gray", BEBEBE, which is 190 per channel. NaN % reads as
    // 0.
    const std::pair<const char*, ks::RGB> cases[] = {
        {"transparent", ks::RGB(0, 0, 0, 0)},
        {"TransParent", ks::RGB(0, 0, 0, 0)},
        {"", ks::RGB(255, 0, 0, 0)},
        {"rgb(255, 128, 0)", ks::RGB(255, 255, 128, 0)},
        {"rgba(255,0,0,0.5)", ks::RGB(255, 255, 0, 0)},
        {"rgb(50%,10%,0%)", ks::RGB(255, 128, 26, 0)},
        {"rgb(200%,0,0)", ks::RGB(255, 510, 0, 0)},
        {"rgb( -5 , x, +7 )", ks::RGB(255, -5, 0, 7)},
        {"rgb(1.5, 2, 3)", ks::RGB(255, 0, 2, 3)},
        {"#1e90ff", ks::RGB(255, 30, 144, 255)},
        {"1E90FF", ks::RGB(255, 30, 144, 255)},
        {"rgb(#1E90FF)", ks::RGB(255, 30, 144, 255)},
        {"DodgerBlue1", ks::RGB(255, 30, 144, 255)},
        {"#gray", ks::RGB(255, 190, 190, 190)},
        {"RAL 3020", ks::RGB(255, 204, 6, 5)},
        // Defined results for shapes that used to have none.
        {"rgb(12, 34)", ks::RGB(255, 12, 34, 0)},
        {"#ABC", ks::RGB(255, 170, 187, 204)},
        {"rgb(NaN%, Infinity%, 1e300%)", ks::RGB(255, 0, kMax, kMax)},
        {"rgb(-Infinity%, 0, 0)", ks::RGB(255, std::numeric_limits<std::int64_t>::min(), 0, 0)},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(argb(ks::RGB::fromString(text)), argb(expected)) << '"' << text << '"';
}

TEST(Hex2Rgb, ReadsPairsAndLogsInvalidLengths)
{
    // logged says whether exactly one message, "colors Invalid hex color " followed by the input,
    // is expected.
    struct Case
    {
        const char* text;
        ks::RGB expected;
        bool logged;
    };
    // Channels are read as pairs of digits. "ABCDE" gives AB = 171, CD = 205 and E = 14. An
    // unreadable pair counts as 0, so "1G2233" gives 0, 34, 51. "#FF000080" keeps its last six
    // digits, "000080", which gives blue 128. HEX2RGB does not know names, so "transparent" is
    // logged and reads as opaque black. Three hex digits such as "#abc" double each one: A gives
    // AA = 170.
    const Case cases[] = {
        {"null", ks::RGB(255, 0, 0, 0), false},
        {"transparent", ks::RGB(255, 0, 0, 0), true},
        {"GHIJKL", ks::RGB(255, 0, 0, 0), false},
        {"ABCDE", ks::RGB(255, 171, 205, 14), true},
        {"ABCD", ks::RGB(255, 171, 205, 0), true},
        {"A", ks::RGB(255, 10, 0, 0), true},
        {"", ks::RGB(255, 0, 0, 0), true},
        {"#FF000080", ks::RGB(255, 0, 0, 128), false},
        {"#abcdef", ks::RGB(255, 171, 205, 239), false},
        {"#abc", ks::RGB(255, 170, 187, 204), false},
        // Three characters that are not all hex digits are no short form: logged, read as pairs.
        {"red", ks::RGB(255, 0, 13, 0), true},
        {"#1G2", ks::RGB(255, 0, 2, 0), true},
        {"1G2233", ks::RGB(255, 0, 34, 51), false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh capture, so it sees only the messages its own call logged.
        ks::testing::LogCapture capture;
        EXPECT_EQ(argb(ks::HEX2RGB(c.text)), argb(c.expected)) << '"' << c.text << '"';
        // The expected message is the "colors Invalid hex color " prefix followed by the input
        // exactly as given.
        const std::vector<std::string> expectedLog{std::string("colors Invalid hex color ") + c.text};
        EXPECT_EQ(colorMessages(capture), c.logged ? expectedLog : std::vector<std::string>{}) << '"' << c.text << '"';
    }
}

TEST(ShortHex, KeepsTheLastSixUpperCaseDigitsAfterTheHash)
{
    // The result is the text after the first '#', upper-cased, keeping at most the last six
    // characters. "ab#cd#ef" gives "CD#EF", and "#FF000080" gives "000080". Shorter text such as
    // "ABC" is kept whole. "Transparent" comes back in lower case.
    const std::pair<const char*, const char*> cases[] = {
        {"Transparent", "transparent"}, {"#abc", "ABC"},       {"x#1e90ff", "1E90FF"},
        {"#FF000080", "000080"},        {"ab#cd#ef", "CD#EF"}, {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ks::shortHex(text), expected) << '"' << text << '"';
}

TEST(RgbValue, EqualityOrderHashAndText)
{
    // toString and toValues both leave out the alpha.
    const ks::RGB orange(255, 255, 128, 0);
    EXPECT_EQ(orange.toString(), "RGB(255, 128, 0)");
    EXPECT_EQ(orange.toValues(), "255, 128, 0");
    EXPECT_EQ(orange, ks::RGB(255, 255, 128, 0));
    // Equality includes the alpha, so these two colours differ only there and are still unequal.
    EXPECT_NE(orange, ks::RGB(0, 255, 128, 0));
    EXPECT_EQ(orange.hashCode(), ks::RGB(255, 255, 128, 0).hashCode());

    // red, then green, then blue, then alpha
    EXPECT_LT(ks::RGB(255, 1, 9, 9).compareTo(ks::RGB(0, 2, 0, 0)), 0);
    // The green values 3 and 2 decide the order before the blue or alpha is looked at.
    EXPECT_GT(ks::RGB(0, 1, 3, 0).compareTo(ks::RGB(255, 1, 2, 9)), 0);
    EXPECT_LT(ks::RGB(255, 1, 2, 3).compareTo(ks::RGB(0, 1, 2, 4)), 0);
    // Only the alpha differs, and 255 is above 0, so the result is positive.
    EXPECT_GT(ks::RGB(255, 1, 2, 3).compareTo(ks::RGB(0, 1, 2, 3)), 0);
    EXPECT_EQ(orange.compareTo(orange), 0);
}

TEST(HslValue, EqualsAndHashesAfterRoundingToSixDecimals)
{
    // Equality rounds each component to six decimals. 120.0000004 and 0.9999996 round to 120.0 and
    // 1.0, so the two values are equal and hash alike. 120.000001 keeps its last digit and stays
    // different. The alpha also takes part.
    const ks::HSL green(255, 120.0, 1.0, 0.25);
    const ks::HSL nearly(255, 120.0000004, 0.9999996, 0.25);
    EXPECT_EQ(green, nearly);
    EXPECT_EQ(green.hashCode(), nearly.hashCode());
    // -0.0000001 rounds to a negative zero, yet it still hashes like 0.0.
    EXPECT_EQ(ks::HSL(255, 0.0, 0.0, 0.0).hashCode(), ks::HSL(255, -0.0000001, 0.0, 0.0).hashCode());
    EXPECT_NE(green, ks::HSL(255, 120.000001, 1.0, 0.25));
    EXPECT_NE(green, ks::HSL(0, 120.0, 1.0, 0.25));

    // The set finds nearly through std::hash<HSL> and operator==. This works only because the hash
    // and equality round in the same way.
    std::unordered_set<ks::HSL> set{green};
    EXPECT_TRUE(set.contains(nearly));

    // Whole values print with ".0", and 209.88… prints the shortest digits that read back to the
    // same double.
    EXPECT_EQ(green.toString(), "HSL(120.0, 1.0, 0.25)");
    EXPECT_EQ(ks::HSL(255, 209.8823529411765, 1, 0.5).toValues(), "209.8823529411765, 1.0, 0.5");
}

TEST(HslValue, OrdersByHueSaturationLightnessThenAlpha)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // compareTo puts -0.0 below 0.0, ranks NaN above every number including 1e300, and treats NaN
    // as equal to itself, so it is a total order.
    EXPECT_LT(ks::HSL(0, -0.0, 0, 0).compareTo(ks::HSL(0, 0.0, 0, 0)), 0);
    EXPECT_GT(ks::HSL(0, nan, 0, 0).compareTo(ks::HSL(0, 1e300, 0, 0)), 0);
    EXPECT_EQ(ks::HSL(0, nan, 0, 0).compareTo(ks::HSL(0, nan, 0, 0)), 0);
    // Saturation 0.5 against 0.6 decides the order, whatever the alpha and lightness are.
    EXPECT_LT(ks::HSL(255, 10, 0.5, 0.9).compareTo(ks::HSL(0, 10, 0.6, 0.1)), 0);
    EXPECT_LT(ks::HSL(255, 10, 0.5, 0.1).compareTo(ks::HSL(0, 10, 0.5, 0.2)), 0);
    EXPECT_LT(ks::HSL(1, 10, 0.5, 0.1).compareTo(ks::HSL(2, 10, 0.5, 0.1)), 0);
}

TEST(Conversions, RgbToHslAndBack)
{
    // The input alpha 0 comes out as 255, so RGB2HSL does not carry the alpha over.
    const ks::HSL red = ks::RGB2HSL(ks::RGB(0, 255, 0, 0));
    EXPECT_EQ(red.toString(), "HSL(0.0, 1.0, 0.5)");
    EXPECT_EQ(red.alpha(), 255);
    // For (0, 128, 255) blue is the largest channel, so hue = 60 · (4 + (0 − 128) / 255) ≈ 209.88.
    // Lightness is (255 + 0) / 2 / 255 = 0.5.
    EXPECT_EQ(ks::RGB2HSL(ks::RGB(255, 0, 128, 255)).toString(), "HSL(209.8823529411765, 1.0, 0.5)");
    const ks::HSL grey = ks::RGB2HSL(ks::RGB(255, 77, 77, 77));
    // A grey has no spread between its channels, so its hue and saturation are exactly 0.
    EXPECT_EQ(grey.hue(), 0.0);
    EXPECT_EQ(grey.saturation(), 0.0);

    // HSL2RGB also returns alpha 255 for an input alpha of 0.
    EXPECT_EQ(argb(ks::HSL2RGB(ks::HSL(0, 0, 1, 0.5))), argb(ks::RGB(255, 255, 0, 0)));
    // Full saturation at lightness 0.25 gives green 0.5 · 255 = 127.5, which rounds to 128.
    EXPECT_EQ(argb(ks::HSL2RGB(ks::HSL(0, 120, 1, 0.25))), argb(ks::RGB(255, 0, 128, 0)));
    EXPECT_EQ(argb(ks::HSL2RGB(ks::HSL(0, 210, 0.5, 0.5))), argb(ks::RGB(255, 64, 127, 191)));
}

TEST(Conversions, EveryColourSurvivesTheRoundTrip)
{
    // There are 256³ = 16,777,216 colours. failures counts every mismatch, but only the first is
    // described, because failures++ == 0 is true only once.
    std::int64_t failures = 0;
    std::string first;
    for (std::int64_t r = 0; r < 256; ++r) {
        for (std::int64_t g = 0; g < 256; ++g) {
            for (std::int64_t b = 0; b < 256; ++b) {
                const ks::RGB rgb(255, r, g, b);
                const ks::RGB back = ks::HSL2RGB(ks::RGB2HSL(rgb));
                if (back != rgb && failures++ == 0)
                    first = rgb.toString() + " came back as " + back.toString();
            }
        }
    }
    EXPECT_EQ(failures, 0) << first;
}

TEST(Conversions, MonochromeAndMostContrasting)
{
    // Each case is (colour, expected grey, whether white is the contrast). Red gives 0.299 · 255 =
    // 76.245, truncated to 76. Grey 160 still gets white and 161 gets black. The weighted sum for
    // 162s lands just under 162 and truncates to 161. Yellow gives 76.245 + 149.685 = 225.93, so
    // 225 and black.
    const std::tuple<ks::RGB, std::int64_t, bool> cases[] = {
        {ks::RGB(255, 255, 0, 0), 76, true},       {ks::RGB(255, 156, 156, 156), 155, true},
        {ks::RGB(255, 160, 160, 160), 160, true},  {ks::RGB(255, 161, 161, 161), 161, false},
        {ks::RGB(255, 162, 162, 162), 161, false}, {ks::RGB(255, 255, 255, 0), 225, false},
    };
    for (const auto& [rgb, grey, white] : cases) {
        EXPECT_EQ(argb(rgb.monochrome()), argb(ks::RGB(255, grey, grey, grey))) << rgb.toString();
        EXPECT_EQ(argb(rgb.mostContrastingBlackOrWhite()),
                  argb(white ? ks::RGB(255, 255, 255, 255) : ks::RGB(255, 0, 0, 0)))
            << rgb.toString();
    }
    // monochrome keeps the alpha; the contrast is always opaque
    EXPECT_EQ(ks::RGB(7, 255, 0, 0).monochrome().alpha(), 7);
    EXPECT_EQ(ks::RGB(7, 255, 0, 0).mostContrastingBlackOrWhite().alpha(), 255);
}

TEST(Conversions, DarkenAndLightenMoveTheLightnessAndGiveOpaqueColours)
{
    // The amount is in 255ths of lightness. Red at L = 0.5 darkened by 20 has L = 0.5 − 20/255 ≈
    // 0.4216, which gives red 2 · 0.4216 · 255 = 215. Lightened, it has L ≈ 0.5784, and m ≈ 0.157
    // · 255 gives 40 in green and blue.
    EXPECT_EQ(argb(ks::darken(ks::RGB(255, 255, 0, 0), 20)), argb(ks::RGB(255, 215, 0, 0)));
    EXPECT_EQ(argb(ks::lighten(ks::RGB(255, 255, 0, 0), 20)), argb(ks::RGB(255, 255, 40, 40)));
    // The alpha of the input, 0 or 12 here, is dropped, and the result is always alpha 255.
    EXPECT_EQ(ks::darken(ks::RGB(0, 255, 0, 0), 20).alpha(), 255);
    EXPECT_EQ(ks::lighten(ks::RGB(12, 255, 0, 0), 20).alpha(), 255);
    // the lightness is clamped at both ends
    EXPECT_EQ(argb(ks::darken(ks::RGB(255, 10, 200, 30), 1000)), argb(ks::RGB(255, 0, 0, 0)));
    EXPECT_EQ(argb(ks::lighten(ks::RGB(255, 10, 200, 30), 1000)), argb(ks::RGB(255, 255, 255, 255)));
}
