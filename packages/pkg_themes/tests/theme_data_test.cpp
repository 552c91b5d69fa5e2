// The theme data value, its extensions and their blends, and where a widget finds its theme.

#include "pkg_themes/extensions/ks_application_scaffold_theme_extension.h"
#include "pkg_themes/extensions/ks_button_theme_extension.h"
#include "pkg_themes/extensions/ks_desktop_theme_extension.h"
#include "pkg_themes/extensions/ks_dialog_theme_extension.h"
#include "pkg_themes/extensions/ks_form_field_theme_extension.h"
#include "pkg_themes/extensions/ks_theme_data_extension.h"
#include "pkg_themes/services/theme_applier.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_themes/utils/theme_colors.h"

#include "pkg_core_ui/extensions/color_extension.h"

#include "ks_testing/color_text.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace ks;
using ks::testing::hex;

// ext<T> looks an extension up by its exact type. setExtensions keeps one extension per type, with
// the later one winning. withExtensions returns a copy holding only the given set.
TEST(ThemeData, ExtensionsAreFoundByExactTypeAndTheLaterOfOneTypeWins)
{
    ThemeData data;
    EXPECT_EQ(data.ext<KSButtonThemeExtension>(), nullptr);
    data.setExtensions({
        std::make_shared<KSButtonThemeExtension>(1.0, 2.0, 3.0, 4.0),
        std::make_shared<KSDialogThemeExtension>(),
        std::make_shared<KSButtonThemeExtension>(10.0, 20.0, 30.0, 40.0),
    });
    // Three extensions of two types give a count of 2. The second button extension (minWidth 10)
    // replaced the first (minWidth 1).
    EXPECT_EQ(data.extensionCount(), 2u);
    ASSERT_NE(data.ext<KSButtonThemeExtension>(), nullptr);
    EXPECT_EQ(data.ext<KSButtonThemeExtension>()->minWidth, 10.0);
    EXPECT_NE(data.ext<KSDialogThemeExtension>(), nullptr);
    // A type that was never given yields nullptr, not a default-built extension.
    EXPECT_EQ(data.ext<KSDesktopThemeExtension>(), nullptr);

    const ThemeData only = data.withExtensions({std::make_shared<KSButtonThemeExtension>()});
    EXPECT_EQ(only.extensionCount(), 1u);
    EXPECT_EQ(only.ext<KSDialogThemeExtension>(), nullptr);
    EXPECT_EQ(data.extensionCount(), 2u) << "withExtensions leaves the original alone";
}

// The standard light and dark data carry no extensions, report their brightness through isLight,
// and compare by value. That is why two calls to standardLight are equal and light differs from
// dark.
TEST(ThemeData, StandardThemesCarryNoExtensionsAndTellTheirBrightness)
{
    EXPECT_TRUE(isLight(ThemeData::standardLight()));
    EXPECT_FALSE(isLight(ThemeData::standardDark()));
    EXPECT_EQ(ThemeData::standardLight().extensionCount(), 0u);
    EXPECT_EQ(ThemeData::standardDark().extensionCount(), 0u);
    EXPECT_EQ(ThemeData::standardLight().textTheme.bodyMedium.fontSize, 14.0);
    EXPECT_EQ(ThemeData::standardLight(), ThemeData::standardLight());
    EXPECT_FALSE(ThemeData::standardLight() == ThemeData::standardDark());
}

// For example, amount 200 becomes step round(78.43) = 78, and 75 becomes 29.
TEST(ThemeColors, DarkenAndLightenFollowTheToolkitColoursStepRule)
{
    // Values from the toolkit colour's own examples: the amount is scaled to a step of
    // round(amount / 255 * 100).
    EXPECT_EQ(hex(darkenColor(argb(0xFFFF0000), 200)), "0xFF630000");
    EXPECT_EQ(hex(lightenColor(argb(0xFFDC3545), 75)), "0xFFE56673");
    EXPECT_EQ(hex(darkenColor(argb(0xFFDC3545), 200)), "0xFF641119");
    // Only the colour channels move; alpha 0x80 passes through unchanged.
    EXPECT_EQ(hex(darkenColor(argb(0x80FFFFFF), 100)), "0x80D8D8D8") << "alpha is kept";
    // Cross-checks four colours at three amounts against the toolkit's own darken and lighten,
    // converting through toColor and back. The last value has alpha 0x40, so partial alpha is
    // covered as well.
    for (const std::uint32_t value : {0xFF005CB2u, 0xFFCFCFCFu, 0xFFF7F7F7u, 0x40E4007Au})
        for (const int amount : {75, 100, 200}) {
            EXPECT_EQ(toArgb(darkenColor(argb(value), amount)), toArgb(toRGB(darken(toColor(argb(value)), amount))));
            EXPECT_EQ(toArgb(lightenColor(argb(value), amount)), toArgb(toRGB(lighten(toColor(argb(value)), amount))));
        }
}

// An absent end acts as the other colour with alpha 0. At t = 0.25, fading in gives alpha 0.25 ×
// 255 ≈ 0x40, and fading out gives 0.75 × 255 ≈ 0xBF. Two absent ends stay absent, and 0x00 and
// 0xC8 meet at 0x64.
TEST(ThemeColors, BlendsOfColoursAndSizes)
{
    EXPECT_EQ(hex(lerpColor(argb(0xFF000000), argb(0xFFC8C8C8), 0.5)), "0xFF646464");
    EXPECT_EQ(hex(lerpColor(std::nullopt, argb(0xFF102030), 0.25)), "0x40102030") << "fades in";
    EXPECT_EQ(hex(lerpColor(argb(0xFF102030), std::nullopt, 0.25)), "0xBF102030") << "fades out";
    EXPECT_EQ(hex(lerpColor(std::nullopt, std::nullopt, 0.5)), "absent");

    // lerpDouble is absent only when both ends are absent. A single absent end counts as 0, so 0 +
    // (20 − 0) × 0.25 = 5.
    EXPECT_EQ(lerpDouble(std::nullopt, std::nullopt, 0.5), std::nullopt);
    EXPECT_EQ(lerpDouble(10.0, 20.0, 0.25), 12.5);
    EXPECT_EQ(lerpDouble(std::nullopt, 20.0, 0.25), 5.0) << "an absent size counts as 0";
    EXPECT_EQ(lerpDouble(7.0, 7.0, 0.3), 7.0);
}

// Sizes blend through the absent-as-0 rule, so minHeight 50 and absent give 25, and spacing absent
// and 15 give 7.5. Flags are not blended: they are copied from the other extension at any t,
// including its absent value.
TEST(ThemeExtensionLerp, ButtonSizesBlendAndFlagsComeFromTheOther)
{
    const KSButtonThemeExtension a(50.0, 50.0, 10.0, std::nullopt, true, true, true);
    const KSButtonThemeExtension b(100.0, std::nullopt, 10.0, 15.0, false, std::nullopt, false);
    const KSButtonThemeExtension half = a.lerp(&b, 0.5);
    EXPECT_EQ(half.minWidth, 75.0);
    EXPECT_EQ(half.minHeight, 25.0);
    EXPECT_EQ(half.extraSize, 10.0);
    EXPECT_EQ(half.spacing, 7.5);
    const KSButtonThemeExtension start = a.lerp(&b, 0.0);
    EXPECT_EQ(start.minWidth, 50.0);
    EXPECT_EQ(start.extraFlag, false) << "flags are the other's even at t = 0";
    EXPECT_EQ(start.showFilledButtonIcon, std::nullopt);
    EXPECT_EQ(start.showIconButtonIcon, false);
}

// lerp with a different extension class or with nullptr returns the receiver unchanged.
// lerpExtension gives the same result through the base type, checked with equals.
TEST(ThemeExtensionLerp, AnotherClassOrNoneGivesTheReceiverUnchanged)
{
    const KSButtonThemeExtension button(50.0, 50.0, 10.0, 5.0, true);
    const KSDialogThemeExtension dialog;
    EXPECT_EQ(button.lerp(&dialog, 0.7), button);
    EXPECT_EQ(button.lerp(nullptr, 0.7), button);
    const auto lifted = button.lerpExtension(&dialog, 0.7);
    EXPECT_TRUE(lifted->equals(button));
}

// Colours blend with fading: the header's 0x00 and 0xFF meet at 0x7F, a body colour only in b
// fades in at alpha 0x80, and a footer only in a fades out at 0x80. The text style and body
// decoration become absent, even though both sides hold the same decoration.
TEST(ThemeExtensionLerp, DialogBlendsItsColoursAndDropsStyleAndDecorations)
{
    KSDialogThemeExtension a;
    a.textStyle = TextStyle{20.0, std::nullopt, std::nullopt};
    a.headerBackgroundColor = argb(0xFF000000);
    a.footerForegroundColor = argb(0xFF000000);
    a.bodyDecoration = BoxDecoration{argb(0xFF123456), std::nullopt, 0};
    KSDialogThemeExtension b;
    b.headerBackgroundColor = argb(0xFFFFFFFF);
    b.bodyBackgroundColor = argb(0xFF808080);
    b.bodyDecoration = BoxDecoration{argb(0xFF123456), std::nullopt, 0};
    const KSDialogThemeExtension result = a.lerp(&b, 0.5);
    EXPECT_EQ(hex(result.headerBackgroundColor), "0xFF7F7F7F");
    EXPECT_EQ(hex(result.bodyBackgroundColor), "0x80808080");
    EXPECT_EQ(hex(result.footerForegroundColor), "0x80000000");
    EXPECT_EQ(result.textStyle, std::nullopt);
    EXPECT_EQ(result.bodyDecoration, std::nullopt);
}

// firstPadding is dropped, while padding blends per side: (0, 5) and (10, 15) give (5, 10). Equal
// decorations survive. Desktop size 50 and 100 give 75, and the first colour goes from 0x00 toward
// 0x64, reaching 0x32.
TEST(ThemeExtensionLerp, FormFieldBlendsTheSecondPairAndDesktopItsSize)
{
    KSFormFieldThemeExtension a;
    a.firstPadding = EdgeInsets::all(3);
    a.padding = EdgeInsets::symmetric(0, 5);
    a.decoration = BoxDecoration{argb(0xFFF6F5F5), std::nullopt, 0};
    KSFormFieldThemeExtension b = a;
    b.padding = EdgeInsets::symmetric(10, 15);
    const KSFormFieldThemeExtension form = a.lerp(&b, 0.5);
    EXPECT_EQ(form.firstPadding, std::nullopt);
    EXPECT_EQ(form.padding, EdgeInsets::symmetric(5, 10));
    EXPECT_EQ(form.decoration, a.decoration);

    const KSDesktopThemeExtension wide(100.0, argb(0xFF646464), argb(0xDD000000));
    const KSDesktopThemeExtension desktop
        = KSDesktopThemeExtension(50.0, argb(0xFF000000), std::nullopt).lerp(&wide, 0.5);
    EXPECT_EQ(desktop.size, 75.0);
    EXPECT_EQ(hex(desktop.firstColor), "0xFF323232");
    EXPECT_EQ(hex(desktop.secondColor), "0x6F000000");

    // Scaffold colours blend entry by entry: 0x00 and 0x0A give 0x05, and two absent entries stay
    // absent.
    const KSApplicationScaffoldThemeExtension grey({argb(0xFF0A0A0A), std::nullopt});
    const KSApplicationScaffoldThemeExtension scaffold
        = KSApplicationScaffoldThemeExtension({argb(0xFF000000), std::nullopt}).lerp(&grey, 0.5);
    EXPECT_EQ(hex(scaffold.colors[0]), "0xFF050505");
    EXPECT_EQ(hex(scaffold.colors[1]), "absent");
}

// Without an override, Theme::of returns the last applied theme, both for a widget and for
// nullptr.
TEST(Theme, OfFallsBackToTheCurrentThenTheStandardTheme)
{
    QWidget root;
    auto* child = new QWidget(&root);
    ThemeApplier::apply(ThemeData::standardLight());
    EXPECT_EQ(Theme::of(child), ThemeData::standardLight());
    EXPECT_EQ(Theme::of(nullptr), ThemeData::standardLight());

    ThemeApplier::apply(ThemeData::standardDark());
    EXPECT_EQ(Theme::of(child), ThemeData::standardDark());
    // Reapplies standard light so later tests start from it.
    ThemeApplier::apply(ThemeData::standardLight());
}

// Theme::of takes the override on the nearest ancestor, counting the widget itself. A sibling
// outside the overridden branch is unaffected.
TEST(Theme, TheNearestOverrideWinsAndEndsWithItsHost)
{
    ThemeApplier::apply(ThemeData::standardLight());
    QWidget root;
    auto* bar = new QWidget(&root);
    auto* button = new QWidget(bar);
    auto* sibling = new QWidget(&root);

    const ThemeData barTheme = ThemeData::standardLight().withExtensions({std::make_shared<KSButtonThemeExtension>()});
    Theme::override(bar, barTheme);
    EXPECT_NE(Theme::of(button).ext<KSButtonThemeExtension>(), nullptr);
    EXPECT_NE(Theme::of(bar).ext<KSButtonThemeExtension>(), nullptr);
    EXPECT_EQ(Theme::of(sibling).ext<KSButtonThemeExtension>(), nullptr);

    Theme::override(&root, ThemeData::standardDark());
    EXPECT_FALSE(isLight(Theme::of(sibling)));
    EXPECT_TRUE(isLight(Theme::of(button))) << "the nearer override counts";

    // Once the bar's override is cleared, the button falls through to the root's dark override.
    Theme::clearOverride(bar);
    EXPECT_FALSE(isLight(Theme::of(button)));
    delete bar;
    // Clearing the root's override returns the sibling to the applied standard light.
    Theme::clearOverride(&root);
    EXPECT_TRUE(isLight(Theme::of(sibling)));
}
