// The seven themes, the choice of a theme by customer name, and the theme model.

#include "pkg_themes/enums/ks_theme.h"
#include "pkg_themes/extensions/ks_application_scaffold_theme_extension.h"
#include "pkg_themes/extensions/ks_button_theme_extension.h"
#include "pkg_themes/extensions/ks_campaign_theme_extension.h"
#include "pkg_themes/extensions/ks_customer_storage_used_indicator_theme_extension.h"
#include "pkg_themes/extensions/ks_desktop_theme_extension.h"
#include "pkg_themes/extensions/ks_dialog_theme_extension.h"
#include "pkg_themes/extensions/ks_drawer_menu_item_theme_extension.h"
#include "pkg_themes/extensions/ks_drawer_menu_theme_extension.h"
#include "pkg_themes/extensions/ks_form_field_theme_extension.h"
#include "pkg_themes/extensions/ks_theme_data_extension.h"
#include "pkg_themes/models/ks_theme_model.h"
#include "pkg_themes/themes/theme_default.h"
#include "pkg_themes/themes/theme_grelstad.h"
#include "pkg_themes/themes/theme_kestrane.h"
#include "pkg_themes/themes/theme_korvel.h"
#include "pkg_themes/themes/theme_qd.h"
#include "pkg_themes/themes/theme_ruvo.h"
#include "pkg_themes/themes/theme_tarv.h"
#include "pkg_themes/utils/theme_colors.h"

#include "ks_platform/microtasks.h"

#include "ks_testing/color_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace ks;
using ks::testing::hex;

namespace
{

// Joins the hex text of each colour in a fixed-size array with single spaces, so a whole colour
// array can be checked as one string, for example "0xFFF7F7F7 0xFFF0F0F0". Absent entries keep
// their place through whatever hex gives for them, which the Grelstad drawer check below expects
// to be "absent".
template <std::size_t N>
std::string hexes(const std::array<std::optional<RGB>, N>& colors)
{
    std::string text;
    // The space goes before every entry but the first, so the result has no leading or trailing
    // space.
    for (const auto& color : colors)
        text += (text.empty() ? "" : " ") + hex(color);
    return text;
}

} // namespace

// Checks that forCustomer compares the whole string against the theme names, ignoring case. Extra
// words, a leading space, an unknown name, the empty string and the enum's own text form all fall
// back to KSTheme::Default.
TEST(KSTheme, ForCustomerMatchesWholeNamesCaseAside)
{
    // Each row pairs an input name with the theme it must give. The last five rows are the
    // fallback cases.
    const std::pair<const char*, KSTheme> cases[] = {
        {"Korvel", KSTheme::Korvel},
        {"KORVEL", KSTheme::Korvel},
        {"korvel", KSTheme::Korvel},
        {"kOrVeL", KSTheme::Korvel},
        {"qd", KSTheme::QD},
        {"Ruvo", KSTheme::Ruvo},
        {"kestrane", KSTheme::Kestrane},
        {"GRELSTAD", KSTheme::Grelstad},
        {"tarv", KSTheme::Tarv},
        {"default", KSTheme::Default},
        {"", KSTheme::Default},
        {"Korvel BV", KSTheme::Default},
        {" Korvel", KSTheme::Default},
        {"Unknown", KSTheme::Default},
        {"KSTheme.Korvel", KSTheme::Default},
    };
    // On failure the name is printed in quotes, so the empty and leading-space inputs stay visible
    // in the output.
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(forCustomer(name), expected) << '"' << name << '"';
}

// toString puts "KSTheme." before the enum name, so that text form is exactly what forCustomer
// must not accept as Korvel in the test above.
TEST(KSTheme, TextForm)
{
    EXPECT_EQ(toString(KSTheme::Default), "KSTheme.Default");
    EXPECT_EQ(toString(KSTheme::QD), "KSTheme.QD");
    EXPECT_EQ(toString(KSTheme::Tarv), "KSTheme.Tarv");
}

// Checks the four brand colours of the six customer themes other than Default. It also checks that
// the light theme data is built from them: primary becomes the colour scheme's primary, and accent
// becomes the indicator colour.
TEST(CustomerThemes, BrandColours)
{
    // One row per theme, with colours written as the 0xAARRGGBB text that hex produces.
    struct Row
    {
        const BaseTheme* theme;
        const char *accent, *primary, *secondary, *tertiary;
    };
    const Row rows[] = {
        {&ThemeKorvel::instance(), "0xFFED2E1C", "0xFF1E358C", "0xFF001489", "0xFFBEDCF9"},
        {&ThemeQD::instance(), "0xFFED2E1C", "0xFFE4007A", "0xFFF7F7F7", "0xFFFADCEC"},
        {&ThemeRuvo::instance(), "0xFFB01842", "0xFFB01842", "0xFF00ADF0", "0xFFBEDCF9"},
        {&ThemeKestrane::instance(), "0xFFED2E1C", "0xFF005CB2", "0xFF00ADF0", "0xFFCCF1FF"},
        {&ThemeGrelstad::instance(), "0xFFD82331", "0xFF1A255E", "0xFFE9E9ED", "0xFF7171B4"},
        {&ThemeTarv::instance(), "0xFFED2E1C", "0xFF3949AB", "0xFF00ADF0", "0xFFBEDCF9"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(hex(row.theme->accent()), row.accent);
        EXPECT_EQ(hex(row.theme->primary()), row.primary);
        EXPECT_EQ(hex(row.theme->secondary()), row.secondary);
        EXPECT_EQ(hex(row.theme->tertiary()), row.tertiary);
        EXPECT_EQ(hex(row.theme->light().colorScheme.primary), row.primary);
        EXPECT_EQ(hex(row.theme->light().indicatorColor), row.accent);
    }
    // Korvel, Ruvo, Kestrane and Tarv share one plain setup: two extensions, the same button sizes
    // and shaped filled buttons. The casts give the initializer list a single element type,
    // because each instance() returns a different theme class.
    for (const BaseTheme* plain : {static_cast<const BaseTheme*>(&ThemeKorvel::instance()),
                                   static_cast<const BaseTheme*>(&ThemeRuvo::instance()),
                                   static_cast<const BaseTheme*>(&ThemeKestrane::instance()),
                                   static_cast<const BaseTheme*>(&ThemeTarv::instance())}) {
        EXPECT_EQ(plain->light().extensionCount(), 2u);
        // The arguments are, in order, minimum width 50, minimum height 50, extra size 10 and
        // spacing 5, with the three flag arguments left out.
        EXPECT_EQ(*plain->light().ext<KSButtonThemeExtension>(), KSButtonThemeExtension(50.0, 50.0, 10.0, 5.0));
        EXPECT_NE(plain->light().filledButtonStyle->shape, std::nullopt) << "rounded buttons";
    }
}

// Checks app bar colours and toolbar height per theme and brightness. All rows share one loop, so
// each row's name is printed on failure. Korvel leaves its height absent, and the others set 56.
TEST(CustomerThemes, AppBars)
{
    struct Row
    {
        const char* name;
        const ThemeData* data;
        const char *background, *foreground, *icons;
        std::optional<double> height;
    };
    const Row rows[] = {
        {"Korvel light", &ThemeKorvel::instance().light(), "0xFFFFFFFF", "0xFF1E358C", "0xFF1E358C", std::nullopt},
        {"Korvel dark", &ThemeKorvel::instance().dark(), "0xFFD8D8D8", "0xFF000000", "0xFF000000", std::nullopt},
        {"Grelstad light", &ThemeGrelstad::instance().light(), "0xFFF7F7F7", "0xFF1A255E", "0xFF1A255E", 56.0},
        {"Grelstad dark", &ThemeGrelstad::instance().dark(), "0xFFD8D8D8", "0xFF000000", "0xFF000000", 56.0},
        {"QD light", &ThemeQD::instance().light(), "0xFFFFFFFF", "0xFFE4007A", "0xFFE4007A", 56.0},
        // White stays white in dark; its foreground turns black so the title stays readable.
        {"QD dark", &ThemeQD::instance().dark(), "0xFFFFFFFF", "0xFF000000", "0xFF000000", 56.0},
        {"Ruvo light", &ThemeRuvo::instance().light(), "0xFFB01842", "0xFFFFFFFF", "0xFFFFFFFF", 56.0},
        {"Tarv dark", &ThemeTarv::instance().dark(), "0xFF4F4F4F", "0xFFFFFFFF", "0xFFFFFFFF", 56.0},
    };
    for (const Row& row : rows) {
        const AppBarTheme& bar = row.data->appBarTheme;
        EXPECT_EQ(hex(bar.backgroundColor), row.background) << row.name;
        EXPECT_EQ(hex(bar.foregroundColor), row.foreground) << row.name;
        // A missing icon theme is compared as an absent colour, so this check cannot tell a
        // missing icon theme from one that has no colour.
        EXPECT_EQ(hex(bar.iconTheme ? bar.iconTheme->color : std::nullopt), row.icons) << row.name;
        EXPECT_EQ(bar.toolbarHeight, row.height) << row.name;
    }
    // Korvel's bar has only its three settings.
    EXPECT_EQ(ThemeKorvel::instance().light().appBarTheme.actionsIconTheme, std::nullopt);
    // Grelstad's icons are black in light and silver in dark.
    EXPECT_EQ(hex(ThemeGrelstad::instance().light().iconTheme.color), "0xFF000000");
    EXPECT_EQ(hex(ThemeGrelstad::instance().dark().iconTheme.color), "0xFFC0C0C0");
}

// QD has nine extensions in both brightnesses, and all nine are checked here. The loop covers what
// light and dark share, and the lines after it cover the scaffold and drawer colours that differ.
TEST(CustomerThemes, QDExtensions)
{
    const ThemeData& light = ThemeQD::instance().light();
    const ThemeData& dark = ThemeQD::instance().dark();
    for (const ThemeData* data : {&light, &dark}) {
        EXPECT_EQ(data->extensionCount(), 9u);
        EXPECT_EQ(*data->ext<KSButtonThemeExtension>(),
                  KSButtonThemeExtension(50.0, 37.5, 10.0, 5.0, false, false, false));
        EXPECT_NE(data->ext<KSDialogThemeExtension>(), nullptr);
        EXPECT_EQ(hexes(data->ext<KSCustomerStorageUsedIndicatorThemeExtension>()->colors),
                  "0xFFFADCEC 0xFFE4007A 0xFF000000");
        EXPECT_EQ(hexes(data->ext<KSCampaignThemeExtension>()->colors),
                  "0xFFF7F7F7 0xFFFFFFFF 0xFFFFFFFF 0xFFF7F7F7 0xFFE4007A 0xFF707070 0xFFC0C0C0");
        EXPECT_EQ(*data->ext<KSDesktopThemeExtension>(),
                  KSDesktopThemeExtension(50.0, argb(0xFFF7F7F7), argb(0xDD000000)));
        const auto* form = data->ext<KSFormFieldThemeExtension>();
        EXPECT_EQ(form->firstPadding, std::nullopt);
        EXPECT_EQ(form->padding, EdgeInsets::only(0, 5, 0, 5));
        EXPECT_EQ(hex(form->decoration->color), "0xFFF6F5F5");
        // QD's filled buttons carry no shape of their own, unlike the four plain themes above.
        EXPECT_EQ(data->filledButtonStyle->shape, std::nullopt) << "the toolkit's own shapes";
    }
    EXPECT_EQ(hexes(light.ext<KSApplicationScaffoldThemeExtension>()->colors), "0xFFF7F7F7 0xFFF0F0F0");
    EXPECT_EQ(hexes(dark.ext<KSApplicationScaffoldThemeExtension>()->colors), "0xFFA9A9A9 0xFFC9C9C9");
    EXPECT_EQ(hexes(light.ext<KSDrawerMenuThemeExtension>()->colors), "0xFFFFFFFF 0xFFFFFFFF");
    EXPECT_EQ(hexes(dark.ext<KSDrawerMenuThemeExtension>()->colors), "0xFFB1B1B1 0xFFD8D8D8");
    EXPECT_EQ(hexes(light.ext<KSDrawerMenuItemThemeExtension>()->colors),
              "0xFFFFFFFF 0xFF000000 0xFFFFFFFF 0xFFE4007A");
    // From light to dark, only the drawer item's first colour changes, from white to the drawer's
    // 0xFFB1B1B1; the other three stay the same.
    EXPECT_EQ(hexes(dark.ext<KSDrawerMenuItemThemeExtension>()->colors), "0xFFB1B1B1 0xFF000000 0xFFFFFFFF 0xFFE4007A");
}

// Grelstad has eight extensions, one fewer than QD, and no form-field extension. The button check
// covers only minHeight, which is 37.5 as in QD.
TEST(CustomerThemes, GrelstadExtensions)
{
    const ThemeData& light = ThemeGrelstad::instance().light();
    const ThemeData& dark = ThemeGrelstad::instance().dark();
    for (const ThemeData* data : {&light, &dark}) {
        EXPECT_EQ(data->extensionCount(), 8u);
        EXPECT_EQ(data->ext<KSButtonThemeExtension>()->minHeight, 37.5);
        EXPECT_EQ(hexes(data->ext<KSCustomerStorageUsedIndicatorThemeExtension>()->colors),
                  "0xFFCCC9FF 0xFF7171B4 0xFF1A255E");
        // The first two campaign colours are fully transparent (alpha 00). The drawer menu's
        // second colour is absent, not transparent.
        EXPECT_EQ(hexes(data->ext<KSCampaignThemeExtension>()->colors),
                  "0x00000000 0x00000000 0xFF9E9CE3 0xFFCCC9FF 0xFF1A255E 0xFF7171B4 0xFF9E9CE3");
        EXPECT_EQ(hexes(data->ext<KSDrawerMenuThemeExtension>()->colors), "0xFF1A255E absent");
        EXPECT_EQ(hexes(data->ext<KSDrawerMenuItemThemeExtension>()->colors),
                  "0xFF1A255E 0xFFE9EAEE 0xFF9E9CE3 0xFFFFFFFF");
        EXPECT_EQ(*data->ext<KSDesktopThemeExtension>(),
                  KSDesktopThemeExtension(50.0, argb(0x00000000), argb(0xDD000000)));
        EXPECT_EQ(data->ext<KSFormFieldThemeExtension>(), nullptr);
    }
    // The scaffold colours equal QD's in both brightnesses.
    EXPECT_EQ(hexes(light.ext<KSApplicationScaffoldThemeExtension>()->colors), "0xFFF7F7F7 0xFFF0F0F0");
    EXPECT_EQ(hexes(dark.ext<KSApplicationScaffoldThemeExtension>()->colors), "0xFFA9A9A9 0xFFC9C9C9");
}

// The default theme is grown from the seed 0xFF2196F3 and carries no extensions in either
// brightness.
TEST(CustomerThemes, DefaultThemeIsTheStandardOneGrownFromBlueWithoutExtensions)
{
    const ThemeDefault& theme = ThemeDefault::instance();
    EXPECT_EQ(hex(theme.seed()), "0xFF2196F3");
    EXPECT_EQ(theme.light().extensionCount(), 0u);
    EXPECT_EQ(theme.dark().extensionCount(), 0u);
    // Both share the scheme grown for light brightness; the rest is the standard theme data.
    EXPECT_EQ(theme.dark().colorScheme, theme.light().colorScheme);
    // Because of the shared scheme, isLight treats the dark data as light, while its scaffold
    // background still comes from the standard dark theme.
    EXPECT_TRUE(isLight(theme.dark()));
    EXPECT_EQ(theme.dark().scaffoldBackgroundColor, ThemeData::standardDark().scaffoldBackgroundColor);
    EXPECT_EQ(theme.light().textTheme, ThemeData::standardLight().textTheme);
    // A blue primary that reads on its own ground.
    const RGB primary = theme.light().colorScheme.primary;
    // Only "blue outweighs red" is asserted, because the exact primary grown from the seed is not
    // pinned here.
    EXPECT_GT(primary.blue(), primary.red());
    EXPECT_EQ(hex(theme.light().colorScheme.onPrimary), "0xFFFFFFFF");
    // contrastOf picks white on the primary, which agrees with onPrimary, and black on the
    // surface.
    EXPECT_EQ(hex(contrastOf(primary)), "0xFFFFFFFF");
    EXPECT_EQ(hex(contrastOf(theme.light().colorScheme.surface)), "0xFF000000");
}

// A new model starts on Kestrane. light() and dark() return the singleton's own theme data, so the
// test compares addresses rather than values.
TEST(KSThemeModel, StartsOnKestraneAndHandsOutTheCurrentPair)
{
    KSThemeModel model;
    EXPECT_EQ(model.theme(), KSTheme::Kestrane);
    EXPECT_EQ(&model.light(), &ThemeKestrane::instance().light());
    EXPECT_EQ(&model.dark(), &ThemeKestrane::instance().dark());
    model.setTheme(KSTheme::Korvel);
    EXPECT_EQ(&model.light(), &ThemeKorvel::instance().light());
    model.setTheme(KSTheme::Default);
    EXPECT_EQ(&model.dark(), &ThemeDefault::instance().dark());
    // Draining runs the notifications scheduled by the two setTheme calls inside this test, so
    // none are left queued for the next one.
    Microtasks::drain();
}

// setTheme queues listener calls on the microtask queue instead of calling listeners directly. A
// call that does not change the theme queues nothing.
TEST(KSThemeModel, NotifiesOnceLaterPerChangeAndNotForTheSameTheme)
{
    KSThemeModel model;
    QObject context;
    std::vector<KSTheme> seen;
    model.addListener(&context, [&] { seen.push_back(model.theme()); });

    // Kestrane is already the theme from construction, so nothing is scheduled even after
    // draining.
    model.setTheme(KSTheme::Kestrane);
    Microtasks::drain();
    EXPECT_TRUE(seen.empty()) << "the same theme notifies nobody";

    model.setTheme(KSTheme::QD);
    EXPECT_TRUE(seen.empty()) << "listeners run after the current step";
    Microtasks::drain();
    EXPECT_EQ(seen, (std::vector<KSTheme>{KSTheme::QD}));

    // Setting QD again is a no-op, and the change to Tarv adds exactly one call. Each call reads
    // model.theme() when it runs, which gives QD then Tarv.
    model.setTheme(KSTheme::QD);
    model.setTheme(KSTheme::Tarv);
    Microtasks::drain();
    EXPECT_EQ(seen, (std::vector<KSTheme>{KSTheme::QD, KSTheme::Tarv}));
}
