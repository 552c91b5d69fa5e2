#include "pkg_colors/colors.h"
#include "pkg_colors/utils/contrast.h"

#include <gtest/gtest.h>

namespace
{

const ks::RGB kWhite(255, 255, 255, 255);
const ks::RGB kBlack(255, 0, 0, 0);

} // namespace

TEST(ContrastRatio, CountsAsTheAccessibilityFormulaDoes)
{
    const struct
    {
        ks::RGB a;
        ks::RGB b;
        double ratio;
    } cases[] = {
        {kBlack, kWhite, 21.0},
        {kWhite, kWhite, 1.0},
        {ks::RGB(255, 0x9E, 0x9E, 0x9E), kWhite, 2.68},
        {ks::RGB(255, 0x21, 0x96, 0xF3), ks::RGB(255, 0xEA, 0xEA, 0xEA), 2.60},
        {ks::RGB(255, 0xDC, 0x35, 0x45), kWhite, 4.53},
    };
    for (const auto& [a, b, ratio] : cases) {
        EXPECT_NEAR(ks::contrastRatio(a, b), ratio, 0.01) << a.toString() << " on " << b.toString();
        EXPECT_DOUBLE_EQ(ks::contrastRatio(a, b), ks::contrastRatio(b, a));
    }
}

TEST(ReadableOn, KeepsWhatReadsAndMovesTheRestToTheNearestLightnessOfTheSameHue)
{
    const ks::RGB red(255, 0xDC, 0x35, 0x45);
    EXPECT_EQ(ks::readableOn(red, kWhite, ks::kTextContrast), red) << "4.5 to 1 already";
    const ks::RGB translucentWhite(178, 255, 255, 255);
    EXPECT_EQ(ks::readableOn(translucentWhite, kBlack, ks::kTextContrast), translucentWhite)
        << "70 % white reads on black";

    const struct
    {
        ks::RGB ink;
        ks::RGB ground;
    } cases[] = {
        {ks::RGB(255, 0x9E, 0x9E, 0x9E), kWhite}, // grey on white: darker
        {ks::RGB(255, 0x21, 0x96, 0xF3), ks::RGB(255, 0xEA, 0xEA, 0xEA)}, // blue on light grey: darker
        {ks::RGB(255, 0x4A, 0x4A, 0x4A), kBlack}, // dark grey on black: lighter
        {translucentWhite, ks::RGB(255, 255, 0, 0)}, // 70 % white on red: not even white reads, a dark red does
        {ks::RGB(255, 0xDC, 0xDC, 0xDC), ks::RGB(255, 0xD8, 0xD8, 0xD8)}, // two light greys: darker
    };
    for (const auto& [ink, ground] : cases) {
        const ks::RGB readable = ks::readableOn(ink, ground, ks::kTextContrast);
        const ks::RGB seen = ks::blendOver(ink, ground);
        EXPECT_GE(ks::contrastRatio(readable, ground), ks::kTextContrast) << ink.toString();
        EXPECT_EQ(readable.alpha(), 255);
        const ks::HSL before = ks::RGB2HSL(seen);
        const ks::HSL after = ks::RGB2HSL(readable);
        if (before.saturation() > 0.05) {
            EXPECT_NEAR(after.hue(), before.hue(), 2.0) << ink.toString() << " keeps its hue";
        }
        // The nearest: one step of lightness back towards the ink falls short of the floor and its
        // margin.
        const double back = after.lightness() + (after.lightness() < before.lightness() ? 2.0 : -2.0) / 255;
        const ks::RGB oneStepBack = ks::HSL2RGB(ks::HSL(255, after.hue(), after.saturation(), back));
        EXPECT_LT(ks::contrastRatio(oneStepBack, ground), ks::kTextContrast * ks::kAdjustedMargin) << ink.toString();
    }
}

TEST(ReadableOn, TakesBlackOrWhiteWhenNoLightnessOfTheHueReaches)
{
    // A mid grey ground: a floor of 5 is out of reach of both sides for every colour but black.
    const ks::RGB ground(255, 0x76, 0x76, 0x76);
    EXPECT_EQ(ks::readableOn(ks::RGB(255, 0x80, 0x80, 0x80), ground, 5.0), kBlack);
}

TEST(ReadableOnTint, ReadsOnTheGroundTintedByTheColourItself)
{
    // A progress bar's fill beside its track: the fill's colour at 24 % over a light card.
    const ks::RGB card(255, 0xF3, 0xF3, 0xF3);
    constexpr double kTint = 0.24;
    const auto track = [&card](const ks::RGB& fill) {
        return ks::blendOver(ks::RGB(61, fill.red(), fill.green(), fill.blue()), card);
    };
    const ks::RGB darkGreen(255, 0x1B, 0x5E, 0x20);
    EXPECT_EQ(ks::readableOnTint(darkGreen, card, kTint, ks::kGraphicContrast), darkGreen) << "stands out already";

    const ks::RGB green(255, 0x4C, 0xAF, 0x50);
    const ks::RGB fill = ks::readableOnTint(green, card, kTint, ks::kGraphicContrast);
    EXPECT_GE(ks::contrastRatio(fill, track(fill)), ks::kGraphicContrast);
    EXPECT_GE(ks::contrastRatio(fill, card), ks::kGraphicContrast);
    EXPECT_NEAR(ks::RGB2HSL(fill).hue(), ks::RGB2HSL(green).hue(), 2.0);
    // The card alone is not enough to go by: the shade that stands out from it does not stand out
    // from its own track.
    const ks::RGB onCard = ks::readableOn(green, card, ks::kGraphicContrast);
    EXPECT_LT(ks::contrastRatio(onCard, track(onCard)), ks::kGraphicContrast);
    // The nearest: one step of lightness back towards the green falls short with the margin.
    const ks::HSL hsl = ks::RGB2HSL(fill);
    const ks::RGB back = ks::HSL2RGB(ks::HSL(255, hsl.hue(), hsl.saturation(), hsl.lightness() + 2.0 / 255));
    EXPECT_LT(ks::contrastRatio(back, track(back)), ks::kGraphicContrast * ks::kAdjustedMargin);
}
