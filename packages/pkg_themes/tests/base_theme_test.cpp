// Deriving a theme from four brand colours: every colour role in light and dark, the default
// extensions, the app bar and button rules.

#include "pkg_themes/base/base_theme.h"
#include "pkg_themes/extensions/ks_button_theme_extension.h"
#include "pkg_themes/extensions/ks_desktop_theme_extension.h"
#include "pkg_themes/extensions/ks_dialog_theme_extension.h"
#include "pkg_themes/extensions/ks_theme_data_extension.h"
#include "pkg_themes/utils/theme_colors.h"

#include "ks_testing/color_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace ks;
using ks::testing::hex;

namespace
{

// The maker's brand colours: accent, primary, secondary, tertiary.
BaseTheme brand(BaseTheme::Options options = {})
{
    // The arguments follow the order in the comment above. Without options, most tests see the
    // plain derivation; only the tests that fill Options vary it.
    return BaseTheme(argb(0xFFED2E1C), argb(0xFF005CB2), argb(0xFF00ADF0), argb(0xFFCCF1FF), std::move(options));
}

// One table row per colour role, compared in both brightnesses against the text that hex() makes
// of the colour.
struct Role
{
    // Streamed with each failed expectation, so a failure names its row and brightness.
    const char* name;
    // Lambdas that return a plain RGB convert implicitly. The std::optional result lets a row
    // whose member may be empty report "absent" through hex() instead.
    std::function<std::optional<RGB>(const ThemeData&)> read;
    // The expected hex() text for the light theme data, and below it for the dark one.
    const char* light;
    const char* dark;
};

} // namespace

// Table-driven: each row is checked with EXPECT in both brightnesses, so one failure does not stop
// the others. Rows that dereference an optional member (iconTheme->color, ext<...>()->...) crash
// instead of failing if the derivation stops setting that member.
TEST(BaseTheme, ColoursOfEveryRoleInLightAndDark)
{
    // Dark: the brand colours turn grey (005CB2 -> 4A4A4A, 00ADF0 -> 808080, CCF1FF -> E7E7E7,
    // ED2E1C -> 656565, CFD8DC -> D5D5D5) on black.
    const Role roles[] = {
        {"primaryColor", [](const ThemeData& d) { return d.primaryColor; }, "0xFF005CB2", "0xFF4A4A4A"},
        {"primaryColorDark", [](const ThemeData& d) { return d.primaryColorDark; }, "0xFF003E78", "0xFF2D2D2D"},
        {"primaryColorLight", [](const ThemeData& d) { return d.primaryColorLight; }, "0xFF007AEC", "0xFF676767"},
        {"highlightColor", [](const ThemeData& d) { return d.highlightColor; }, "0xFFCFD8DC", "0xFFD5D5D5"},
        {"indicatorColor", [](const ThemeData& d) { return d.indicatorColor; }, "0xFFED2E1C", "0xFF656565"},
        {"disabledColor", [](const ThemeData& d) { return d.disabledColor; }, "0xFFDCDCDC", "0xFFDCDCDC"},
        {"scaffoldBackgroundColor", [](const ThemeData& d) { return d.scaffoldBackgroundColor; }, "0xFFFFFFFF",
         "0xFF000000"},
        {"canvasColor", [](const ThemeData& d) { return d.canvasColor; }, "0xFFFFFFFF", "0xFF000000"},
        {"cardColor", [](const ThemeData& d) { return d.cardColor; }, "0xFFFFFFFF", "0xFF000000"},
        {"dialogBackgroundColor", [](const ThemeData& d) { return d.dialogBackgroundColor; }, "0xFFEAEAEA",
         "0xFFEAEAEA"},
        // The sixteen colour-scheme roles.
        {"primary", [](const ThemeData& d) { return d.colorScheme.primary; }, "0xFF005CB2", "0xFF4A4A4A"},
        {"onPrimary", [](const ThemeData& d) { return d.colorScheme.onPrimary; }, "0xFFFFFFFF", "0xFFFFFFFF"},
        {"primaryContainer", [](const ThemeData& d) { return d.colorScheme.primaryContainer; }, "0xFFFFFFFF",
         "0xFF000000"},
        {"onPrimaryContainer", [](const ThemeData& d) { return d.colorScheme.onPrimaryContainer; }, "0xFF000000",
         "0xFFFFFFFF"},
        {"inversePrimary", [](const ThemeData& d) { return d.colorScheme.inversePrimary; }, "0xFF00ADF0", "0xFF808080"},
        {"secondary", [](const ThemeData& d) { return d.colorScheme.secondary; }, "0xFF00ADF0", "0xFF808080"},
        {"onSecondary", [](const ThemeData& d) { return d.colorScheme.onSecondary; }, "0xFFFFFFFF", "0xFFFFFFFF"},
        {"secondaryContainer", [](const ThemeData& d) { return d.colorScheme.secondaryContainer; }, "0xFFFFFFFF",
         "0xFF000000"},
        {"onSecondaryContainer", [](const ThemeData& d) { return d.colorScheme.onSecondaryContainer; }, "0xFF000000",
         "0xFFFFFFFF"},
        {"tertiary", [](const ThemeData& d) { return d.colorScheme.tertiary; }, "0xFFCCF1FF", "0xFFE7E7E7"},
        {"onTertiary", [](const ThemeData& d) { return d.colorScheme.onTertiary; }, "0xFF000000", "0xFF000000"},
        {"tertiaryContainer", [](const ThemeData& d) { return d.colorScheme.tertiaryContainer; }, "0xFFCFCFCF",
         "0xFFCFCFCF"},
        {"onTertiaryContainer", [](const ThemeData& d) { return d.colorScheme.onTertiaryContainer; }, "0xFF000000",
         "0xFF000000"},
        {"surface", [](const ThemeData& d) { return d.colorScheme.surface; }, "0xFFFFFFFF", "0xFF000000"},
        {"surfaceTint", [](const ThemeData& d) { return d.colorScheme.surfaceTint; }, "0xFFFFFFFF", "0xFF000000"},
        {"surfaceContainer", [](const ThemeData& d) { return d.colorScheme.surfaceContainer; }, "0xFFFFFFFF",
         "0xFF000000"},
        // Components.
        {"appBar background", [](const ThemeData& d) { return d.appBarTheme.backgroundColor; }, "0xFF005CB2",
         "0xFF4A4A4A"},
        {"appBar foreground", [](const ThemeData& d) { return d.appBarTheme.foregroundColor; }, "0xFFFFFFFF",
         "0xFFFFFFFF"},
        {"appBar icons", [](const ThemeData& d) { return d.appBarTheme.iconTheme->color; }, "0xFFFFFFFF", "0xFFFFFFFF"},
        {"appBar trailing icons", [](const ThemeData& d) { return d.appBarTheme.actionsIconTheme->color; },
         "0xFFFFFFFF", "0xFFFFFFFF"},
        {"icons", [](const ThemeData& d) { return d.iconTheme.color; }, "0xFF005CB2", "0xFF4A4A4A"},
        {"filled background",
         [](const ThemeData& d) { return d.filledButtonStyle->backgroundColor->resolve(true, true); }, "0xFF005CB2",
         "0xFF4A4A4A"},
        {"filled foreground", [](const ThemeData& d) { return d.filledButtonStyle->foregroundColor->normal; },
         "0xFFFFFFFF", "0xFFFFFFFF"},
        {"filled icon", [](const ThemeData& d) { return d.filledButtonStyle->iconColor->normal; }, "0xFFFFFFFF",
         "0xFFFFFFFF"},
        {"filled overlay", [](const ThemeData& d) { return d.filledButtonStyle->overlayColor->resolve(false, false); },
         "0x0FFFFFFF", "0x0F000000"},
        {"filled overlay pressed",
         [](const ThemeData& d) { return d.filledButtonStyle->overlayColor->resolve(true, false); }, "0x19FFFFFF",
         "0x19000000"},
        {"elevated background", [](const ThemeData& d) { return d.elevatedButtonStyle->backgroundColor->normal; },
         "0xFF005CB2", "0xFF4A4A4A"},
        {"text button overlay",
         [](const ThemeData& d) { return d.textButtonStyle->overlayColor->resolve(true, false); }, "0x19FFFFFF",
         "0x19000000"},
        {"text button disabled",
         [](const ThemeData& d) { return d.textButtonStyle->foregroundColor->resolve(false, true); }, "0xFFDCDCDC",
         "0xFFDCDCDC"},
        {"outlined icon", [](const ThemeData& d) { return d.outlinedButtonStyle->iconColor->normal; }, "0xFF005CB2",
         "0xFF4A4A4A"},
        {"outlined overlay", [](const ThemeData& d) { return d.outlinedButtonStyle->overlayColor->normal; },
         "0x0F005CB2", "0x0F4A4A4A"},
        {"outlined side", [](const ThemeData& d) { return d.outlinedButtonStyle->side->color; }, "0xFF005CB2",
         "0xFF4A4A4A"},
        {"outlined foreground",
         [](const ThemeData& d) {
             // This row checks presence before reading, because the derivation leaves the outlined
             // foreground unset. Dereferencing it would be undefined, and its expected text is
             // "absent" in both brightnesses.
             return d.outlinedButtonStyle->foregroundColor
                 ? std::optional(d.outlinedButtonStyle->foregroundColor->normal)
                 : std::nullopt;
         },
         "absent", "absent"},
        {"dialog", [](const ThemeData& d) { return d.dialogTheme.backgroundColor; }, "0xFFFFFFFF", "0xFF4A4A4A"},
        {"snack bar", [](const ThemeData& d) { return d.snackBarTheme.backgroundColor; }, "0xFF005CB2", "0xFF4A4A4A"},
        {"snack bar text", [](const ThemeData& d) { return d.snackBarTheme.contentTextStyle->color; }, "0xFFFFFFFF",
         "0xFFFFFFFF"},
        {"tooltip fill", [](const ThemeData& d) { return d.tooltipTheme.decoration->color; }, "0xFF009688",
         "0xFF009688"},
        {"tooltip border", [](const ThemeData& d) { return d.tooltipTheme.decoration->border->color; }, "0xFFCFD8DC",
         "0xFFCFD8DC"},
        {"tooltip text", [](const ThemeData& d) { return d.tooltipTheme.textStyle->color; }, "0xFFFFFFFF",
         "0xFFFFFFFF"},
        {"drawer", [](const ThemeData& d) { return d.drawerTheme.backgroundColor; }, "0xFFFFFFFF", "0xFF000000"},
        {"popup menu", [](const ThemeData& d) { return d.popupMenuTheme.color; }, "0xFFFFFFFF", "0xFF000000"},
        {"popup menu tint", [](const ThemeData& d) { return d.popupMenuTheme.surfaceTintColor; }, "0xFFFFFFFF",
         "0xFF000000"},
        {"date picker", [](const ThemeData& d) { return d.datePickerTheme.backgroundColor; }, "0xFFFFFFFF",
         "0xFF4A4A4A"},
        {"date picker today", [](const ThemeData& d) { return d.datePickerTheme.todayForegroundColor; }, "absent",
         "0xFFFFFFFF"},
        {"floating button", [](const ThemeData& d) { return d.floatingActionButtonTheme.backgroundColor; },
         "0xFFED2E1C", "0xFF656565"},
        {"floating button text", [](const ThemeData& d) { return d.floatingActionButtonTheme.foregroundColor; },
         "0xFFFFFFFF", "0xFFFFFFFF"},
        {"tab label", [](const ThemeData& d) { return d.tabBarTheme.labelColor; }, "0xFF000000", "0xFFFFFFFF"},
        {"tab unselected", [](const ThemeData& d) { return d.tabBarTheme.unselectedLabelColor; }, "0xFF7F7F7F",
         "0xFF7F7F7F"},
        // The default dialog extension.
        {"dialog header", [](const ThemeData& d) { return d.ext<KSDialogThemeExtension>()->headerBackgroundColor; },
         "0xFF00ADF0", "0xFF4A4A4A"},
        {"dialog header text",
         [](const ThemeData& d) { return d.ext<KSDialogThemeExtension>()->headerForegroundColor; }, "0xFFFFFFFF",
         "0xFFFFFFFF"},
        {"dialog body", [](const ThemeData& d) { return d.ext<KSDialogThemeExtension>()->bodyBackgroundColor; },
         "0xFFFFFFFF", "0xFF000000"},
        {"dialog body text", [](const ThemeData& d) { return d.ext<KSDialogThemeExtension>()->bodyForegroundColor; },
         "0xFF000000", "0xFFFFFFFF"},
        {"dialog footer", [](const ThemeData& d) { return d.ext<KSDialogThemeExtension>()->footerBackgroundColor; },
         "0xFFCFCFCF", "0xFF818181"},
        {"dialog footer text",
         [](const ThemeData& d) { return d.ext<KSDialogThemeExtension>()->footerForegroundColor; }, "0xFF000000",
         "0xFF000000"},
    };
    // One BaseTheme gives both theme data; every row reads light() and dark() from the same
    // object.
    const BaseTheme theme = brand();
    for (const Role& role : roles) {
        EXPECT_EQ(hex(role.read(theme.light())), role.light) << role.name << " (light)";
        EXPECT_EQ(hex(role.read(theme.dark())), role.dark) << role.name << " (dark)";
    }
    // isLight reads the colour scheme's brightness, so these two checks pin light() to the light
    // scheme and dark() to the dark one.
    EXPECT_TRUE(isLight(theme.light()));
    EXPECT_FALSE(isLight(theme.dark()));
}

// Checks that the brand derivation leaves the roles it does not set alone. onSurface, error,
// onSurfaceVariant and the text button's three colours must equal the standard theme of the same
// brightness.
TEST(BaseTheme, RolesNotNamedKeepTheStandardThemesValues)
{
    const BaseTheme theme = brand();
    for (const bool light : {true, false}) {
        // The standard light and dark theme data are the baselines for this comparison, picked per
        // loop pass.
        const ThemeData& base = light ? ThemeData::standardLight() : ThemeData::standardDark();
        const ThemeData& data = light ? theme.light() : theme.dark();
        EXPECT_EQ(data.colorScheme.onSurface, base.colorScheme.onSurface);
        EXPECT_EQ(data.colorScheme.error, base.colorScheme.error);
        EXPECT_EQ(data.colorScheme.onSurfaceVariant, base.colorScheme.onSurfaceVariant);
        // The text button is drawn on the standard surface, whatever the brand.
        EXPECT_EQ(data.textButtonStyle->backgroundColor->normal, base.colorScheme.surface);
        EXPECT_EQ(data.textButtonStyle->foregroundColor->normal, base.colorScheme.onSurface);
        EXPECT_EQ(data.textButtonStyle->iconColor->normal, base.colorScheme.onSurface);
    }
}

// Sizes and shapes do not depend on brightness, so one set of expectations runs over both theme
// data. Only the baseline for titleMedium and the bodyLarge colour is picked per brightness,
// through isLight.
TEST(BaseTheme, TextSizesAndShapes)
{
    const BaseTheme theme = brand();
    for (const ThemeData* data : {&theme.light(), &theme.dark()}) {
        const ThemeData& base = isLight(*data) ? ThemeData::standardLight() : ThemeData::standardDark();
        // textTheme and primaryTextTheme get the same sizes: 14 for the three body styles and 18
        // for titleLarge.
        for (const TextTheme* text : {&data->textTheme, &data->primaryTextTheme}) {
            EXPECT_EQ(text->bodyLarge.fontSize, 14.0);
            EXPECT_EQ(text->bodyMedium.fontSize, 14.0);
            EXPECT_EQ(text->bodySmall.fontSize, 14.0);
            EXPECT_EQ(text->titleLarge.fontSize, 18.0);
        }
        EXPECT_EQ(data->textTheme.titleMedium, base.textTheme.titleMedium);
        EXPECT_EQ(data->textTheme.bodyLarge.color, base.textTheme.bodyLarge.color);
        EXPECT_EQ(data->appBarTheme.toolbarHeight, 56.0);
        EXPECT_EQ(data->filledButtonStyle->padding, EdgeInsets::all(0));
        // The filled button's shape carries both the radius 5 and a 2-wide side. The outlined
        // button's shape has radius 5 and no side, and its 2-wide side is set separately through
        // `side`.
        EXPECT_EQ(data->filledButtonStyle->shape, (RoundedShape{5, BorderSide{argb(0x00000000), 2, true}}));
        EXPECT_EQ(data->outlinedButtonStyle->shape, (RoundedShape{5, std::nullopt}));
        EXPECT_EQ(data->outlinedButtonStyle->side->width, 2.0);
        EXPECT_EQ(data->dialogTheme.shape, (RoundedShape{10, std::nullopt}));
        EXPECT_EQ(data->datePickerTheme.shape, (RoundedShape{10, std::nullopt}));
        EXPECT_EQ(data->drawerTheme.shape, (RoundedShape{0, std::nullopt}));
        EXPECT_EQ(data->snackBarTheme.contentTextStyle->fontSize, 12.0);
        EXPECT_EQ(data->tooltipTheme.textStyle->fontSize, 12.0);
        // EXPECT_DOUBLE_EQ because 20/3 is not exact in floating point. ThemeStyle turns this
        // padding into a tooltip frame width of lround(6.67) - 1 = 6.
        EXPECT_DOUBLE_EQ(data->tooltipTheme.padding->left, 20.0 / 3.0);
        // With radius 0, ThemeStyle draws the tooltip panel without antialiasing.
        EXPECT_EQ(data->tooltipTheme.decoration->borderRadius, 0.0) << "square corners";
        EXPECT_EQ(data->tooltipTheme.decoration->border->width, 1.0);
    }
    // withDefaultButtonShapes removes the filled and outlined shapes. As the last check shows, it
    // leaves the outlined side's width at 2.
    BaseTheme::Options options;
    options.withDefaultButtonShapes = true;
    const BaseTheme plain = brand(options);
    EXPECT_EQ(plain.light().filledButtonStyle->shape, std::nullopt);
    EXPECT_EQ(plain.dark().outlinedButtonStyle->shape, std::nullopt);
    EXPECT_EQ(plain.light().outlinedButtonStyle->side->width, 2.0);
}

// Without Options, each brightness carries exactly two extensions: the button one and the dialog
// one.
TEST(BaseTheme, WithoutOptionsCarriesExactlyTheDefaultButtonAndDialogExtensions)
{
    const BaseTheme theme = brand();
    for (const ThemeData* data : {&theme.light(), &theme.dark()}) {
        EXPECT_EQ(data->extensionCount(), 2u);
        const auto* button = data->ext<KSButtonThemeExtension>();
        ASSERT_NE(button, nullptr);
        // operator== is defaulted, so this compares all seven members: sizes 50, 50, 10 and 5, and
        // the three flags absent.
        EXPECT_EQ(*button, KSButtonThemeExtension(50.0, 50.0, 10.0, 5.0));
        EXPECT_EQ(button->showFilledButtonIcon, std::nullopt);
        const auto* dialog = data->ext<KSDialogThemeExtension>();
        ASSERT_NE(dialog, nullptr);
        // The derived dialog extension sets only colours (checked in the role table); its text
        // style and decorations stay absent.
        EXPECT_EQ(dialog->textStyle, std::nullopt);
        EXPECT_EQ(dialog->headerDecoration, std::nullopt);
    }
}

// Options.extensions go into both brightnesses and replace the default button extension instead of
// adding a second one. extensionsLight adds to light only, so light counts 3 (button, dialog,
// desktop) and dark stays at 2.
TEST(BaseTheme, ItsOwnButtonExtensionReplacesTheDefaultInBothBrightnesses)
{
    // Differs from the default in height (37.5) and in all three flags, so equality proves that
    // the theme's own extension won.
    const KSButtonThemeExtension own(50.0, 37.5, 10.0, 5.0, false, false, false);
    BaseTheme::Options options;
    options.extensions = {std::make_shared<KSButtonThemeExtension>(own)};
    options.extensionsLight = {std::make_shared<KSDesktopThemeExtension>(1.0, std::nullopt, std::nullopt)};
    const BaseTheme theme = brand(options);
    EXPECT_EQ(*theme.light().ext<KSButtonThemeExtension>(), own);
    EXPECT_EQ(*theme.dark().ext<KSButtonThemeExtension>(), own);
    EXPECT_EQ(theme.light().extensionCount(), 3u);
    EXPECT_EQ(theme.dark().extensionCount(), 2u);
    EXPECT_EQ(theme.dark().ext<KSDesktopThemeExtension>(), nullptr) << "light-only extensions stay out of dark";
}

// Separate Options objects test appBar and onAppBar together and alone. white sets both, onGrey
// sets only a dark onAppBar, and pale sets only a light one.
TEST(BaseTheme, AppBarOptions)
{
    // A given app bar colour is used as is in both brightnesses.
    BaseTheme::Options whiteBar;
    whiteBar.appBar = argb(0xFFFFFFFF);
    whiteBar.onAppBar = argb(0xFFE4007A);
    const BaseTheme white = brand(whiteBar);
    EXPECT_EQ(hex(white.light().appBarTheme.backgroundColor), "0xFFFFFFFF");
    EXPECT_EQ(hex(white.dark().appBarTheme.backgroundColor), "0xFFFFFFFF");
    // onAppBar: itself in light; in dark the contrast of its grey (E4007A -> 82 -> white)...
    EXPECT_EQ(hex(white.light().appBarTheme.foregroundColor), "0xFFE4007A");
    BaseTheme::Options magentaOnly;
    magentaOnly.onAppBar = argb(0xFFE4007A);
    // With no appBar, the dark bar is the grey primary from the role table, so only the onAppBar
    // rule decides its text.
    const BaseTheme onGrey = brand(magentaOnly);
    EXPECT_EQ(hex(onGrey.dark().appBarTheme.foregroundColor), "0xFFFFFFFF");
    EXPECT_EQ(hex(onGrey.dark().appBarTheme.iconTheme->color), "0xFFFFFFFF");
    // ... unless that would be white on the white bar that stays in dark: then black.
    EXPECT_EQ(hex(white.dark().appBarTheme.foregroundColor), "0xFF000000");
    EXPECT_EQ(hex(white.dark().appBarTheme.iconTheme->color), "0xFF000000");
    // A light onAppBar turns black in dark.
    BaseTheme::Options paleBar;
    paleBar.onAppBar = argb(0xFFF0F0F0);
    const BaseTheme pale = brand(paleBar);
    EXPECT_EQ(hex(pale.dark().appBarTheme.foregroundColor), "0xFF000000");

    // Without onAppBar: the contrast of the primary colour (a light primary gives black).
    const BaseTheme light(argb(0xFFED2E1C), argb(0xFFFADCEC), argb(0xFF00ADF0), argb(0xFFCCF1FF));
    EXPECT_EQ(hex(light.light().appBarTheme.foregroundColor), "0xFF000000");
    EXPECT_EQ(hex(light.dark().appBarTheme.foregroundColor), "0xFF000000");
}

TEST(BaseTheme, DarkDialogHeaderIsThePrimaryMadeGreyTwice)
{
    // The grey of 128, 128, 128 is 127, and the grey of that is 126.
    const BaseTheme theme(argb(0xFFED2E1C), argb(0xFF808080), argb(0xFF00ADF0), argb(0xFFCCF1FF));
    // With 808080, each greying step lowers the channels by one. The dark primary (one step) and
    // the dark dialog header (two steps) therefore differ, 7F7F7F against 7E7E7E, which a brand
    // primary could hide.
    EXPECT_EQ(hex(theme.dark().colorScheme.primary), "0xFF7F7F7F");
    EXPECT_EQ(hex(theme.dark().ext<KSDialogThemeExtension>()->headerBackgroundColor), "0xFF7E7E7E");
}

namespace
{

// A theme refining the derivation, as two customer themes do.
class Refined : public BaseTheme
{
public:
    // Same four brand colours as brand(), so only the override can explain a different card
    // colour.
    Refined()
        : BaseTheme(argb(0xFFED2E1C), argb(0xFF005CB2), argb(0xFF00ADF0), argb(0xFFCCF1FF))
    { }
    // Overrides the hook from which BaseTheme builds each brightness. It calls the base version
    // first, so every other role stays derived and only cardColor changes.
    ThemeData from(const ThemeData& base) const override
    {
        ThemeData data = BaseTheme::from(base);
        data.cardColor = argb(0xFF123456);
        return data;
    }
};

} // namespace

// Both light() and dark() show the override's card colour, so the pair is built through the most
// derived from() in both brightnesses, not through BaseTheme's own.
TEST(BaseTheme, TheMostDerivedFromBuildsThePair)
{
    const Refined theme;
    EXPECT_EQ(hex(theme.light().cardColor), "0xFF123456");
    EXPECT_EQ(hex(theme.dark().cardColor), "0xFF123456");
}
