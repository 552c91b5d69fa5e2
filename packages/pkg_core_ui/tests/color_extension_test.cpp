/*
 * Tests the bridge between Qt colours and the colour library by comparing text forms of the 8-bit
 * values. It covers masking, the scaled darken and lighten step, kept alpha and the text hash.
 */
#include "pkg_core_ui/extensions/color_extension.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>

#include <string>

namespace
{

// "a; r, g, b" of a Qt colour's 8-bit values.
std::string argb(const QColor& color)
{
    return std::to_string(color.alpha()) + "; " + std::to_string(color.red()) + ", " + std::to_string(color.green())
        + ", " + std::to_string(color.blue());
}

std::string argb(const ks::RGB& rgb)
{
    return std::to_string(rgb.alpha()) + "; " + rgb.toValues();
}

} // namespace

TEST(ColorExtension, ConvertsToAndFromRgb)
{
    EXPECT_EQ(argb(ks::toRGB(QColor(30, 144, 255, 128))), "128; 30, 144, 255");
    // 0.5 times 255 is 127.5, which rounds to 128.
    EXPECT_EQ(argb(ks::toRGB(QColor::fromRgbF(0.5f, 0.0f, 1.0f))), "255; 128, 0, 255");
    // Only the low 8 bits of each field reach the Qt colour.
    EXPECT_EQ(argb(ks::toColor(ks::RGB::fromString("rgb(200%,0,0)"))), "255; 254, 0, 0");
    // The fields are alpha, red, green and blue: 263 masks to 7, -1 to 255 and 511 to 255.
    EXPECT_EQ(argb(ks::toColor(ks::RGB(256 + 7, -1, 0, 511))), "7; 255, 0, 255");
    EXPECT_EQ(argb(ks::toColor(ks::RGB::fromString("transparent"))), "0; 0, 0, 0");
}

TEST(ColorExtension, DarkenAndLightenScaleTheAmountAndKeepTheAlpha)
{
    // Amount 200 becomes a step of round(200 / 255 * 100) = 78, and amount 75 a step of 29. The
    // transparent cases give the opaque results with their own alpha.
    const std::tuple<QColor, bool, int, const char*> cases[] = {
        {QColor(255, 0, 0), true, 200, "255; 99, 0, 0"},         {QColor(255, 0, 0, 40), true, 200, "40; 99, 0, 0"},
        {QColor(220, 53, 69), false, 75, "255; 229, 102, 115"},  {QColor(220, 53, 69), true, 200, "255; 100, 17, 25"},
        {QColor(220, 53, 69, 0), false, 75, "0; 229, 102, 115"},
    };
    for (const auto& [color, dark, amount, expected] : cases) {
        const QColor result = dark ? ks::darken(color, amount) : ks::lighten(color, amount);
        EXPECT_EQ(argb(result), expected) << argb(color) << (dark ? " darken " : " lighten ") << amount;
    }
}

TEST(ColorExtension, MonochromeKeepsAlphaAndContrastIsOpaque)
{
    EXPECT_EQ(argb(ks::monochrome(QColor(255, 0, 0, 100))), "100; 76, 76, 76");
    // The red is judged as drawn opaque, so its alpha of 100 does not change the pick.
    EXPECT_EQ(argb(ks::mostContrastingBlackOrWhite(QColor(255, 0, 0, 100))), "255; 255, 255, 255");
    EXPECT_EQ(argb(ks::mostContrastingBlackOrWhite(QColor(255, 255, 0))), "255; 0, 0, 0");
}

TEST(ColorExtension, FromTextHashesTheText)
{
    // The empty text hashes to 0, which gives opaque black.
    EXPECT_EQ(argb(ks::fromText(QString())), "255; 0, 0, 0");
    // The hash of "abc" is (97 * 31 + 98) * 31 + 99 = 96354 = 0x017862. That gives red 0x01, green
    // the low byte 0x62 = 98 and blue the middle byte 0x78 = 120.
    EXPECT_EQ(argb(ks::fromText(QStringLiteral("abc"))), "255; 1, 98, 120");
    EXPECT_EQ(argb(ks::fromText(QStringLiteral("KORVEL"))), "255; 123, 79, 73");
    // This hash wraps past 64 bits to a negative number; its magnitude counts.
    EXPECT_EQ(argb(ks::fromText(QStringLiteral("KORVEL - shop duplicates (Tessel 3.0)"))), "255; 65, 90, 0");
    EXPECT_EQ(ks::fromText(QStringLiteral("abc")), ks::fromText(QStringLiteral("abc")));
}
