/*
 * Builds the Grelstad theme. grelstadOptions gathers the app bar colours, the button-shape flag
 * and three lists of extensions, and the constructor passes them with four brand colours to
 * BaseTheme. from() then takes BaseTheme's derived data and, depending on the base's brightness,
 * changes the icon colour and the app bar colours. One instance is made on first use and kept for
 * the process.
 */
#include "pkg_themes/themes/theme_grelstad.h"

#include "pkg_themes/extensions/ks_application_scaffold_theme_extension.h"
#include "pkg_themes/extensions/ks_button_theme_extension.h"
#include "pkg_themes/extensions/ks_campaign_theme_extension.h"
#include "pkg_themes/extensions/ks_customer_storage_used_indicator_theme_extension.h"
#include "pkg_themes/extensions/ks_desktop_theme_extension.h"
#include "pkg_themes/extensions/ks_drawer_menu_item_theme_extension.h"
#include "pkg_themes/extensions/ks_drawer_menu_theme_extension.h"
#include "pkg_themes/extensions/ks_theme_data_extension.h"
#include "pkg_themes/utils/theme_colors.h"

namespace ks
{

namespace
{

// Builds fresh options on each call; only the constructor calls it.
BaseTheme::Options grelstadOptions()
{
    const RGB white = argb(0xFFFFFFFF);
    const RGB transparent = argb(0x00000000);
    BaseTheme::Options options;
    options.appBar = white;
    options.onAppBar = argb(0xFF1A255E);
    options.withDefaultButtonShapes = true;
    // The campaign's first two colours are fully transparent, and the drawer menu's second colour
    // is left absent.
    options.extensions = {
        std::make_shared<KSButtonThemeExtension>(50.0, 37.5, 10.0, 5.0, false, false, false),
        std::make_shared<KSCustomerStorageUsedIndicatorThemeExtension>(
            KSCustomerStorageUsedIndicatorThemeExtension::Colors{argb(0xFFCCC9FF), argb(0xFF7171B4), argb(0xFF1A255E)}),
        std::make_shared<KSCampaignThemeExtension>(
            KSCampaignThemeExtension::Colors{transparent, transparent, argb(0xFF9E9CE3), argb(0xFFCCC9FF),
                                             argb(0xFF1A255E), argb(0xFF7171B4), argb(0xFF9E9CE3)}),
        std::make_shared<KSDrawerMenuThemeExtension>(
            KSDrawerMenuThemeExtension::Colors{argb(0xFF1A255E), std::nullopt}),
        std::make_shared<KSDrawerMenuItemThemeExtension>(
            KSDrawerMenuItemThemeExtension::Colors{argb(0xFF1A255E), argb(0xFFE9EAEE), argb(0xFF9E9CE3), white}),
        std::make_shared<KSDesktopThemeExtension>(50.0, transparent, argb(0xDD000000)),
    };
    options.extensionsLight = {
        std::make_shared<KSApplicationScaffoldThemeExtension>(
            KSApplicationScaffoldThemeExtension::Colors{argb(0xFFF7F7F7), argb(0xFFF0F0F0)}),
    };
    // The dark scaffold colours are the light ones darkened. An amount of 200 is a lightness step
    // of round(200/255*100) = 78 units, and 100 is a step of 39.
    options.extensionsDark = {
        std::make_shared<KSApplicationScaffoldThemeExtension>(KSApplicationScaffoldThemeExtension::Colors{
            darkenColor(argb(0xFFF7F7F7), 200), darkenColor(argb(0xFFF0F0F0), 100)}),
    };
    return options;
}

} // namespace

ThemeGrelstad::ThemeGrelstad()
    : BaseTheme(argb(0xFFD82331), argb(0xFF1A255E), argb(0xFFE9E9ED), argb(0xFF7171B4), grelstadOptions())
{ }

const ThemeGrelstad& ThemeGrelstad::instance()
{
    static const ThemeGrelstad* instance = new ThemeGrelstad();
    return *instance;
}

// Brightness is read from `base`, not from the data BaseTheme derived. In light mode only the
// icons and the app bar background change, and the bar keeps the foreground and icon theme
// BaseTheme derived.
ThemeData ThemeGrelstad::from(const ThemeData& base) const
{
    ThemeData data = BaseTheme::from(base);
    const bool light = isLight(base);
    const RGB white = argb(0xFFFFFFFF);
    // Black icons in light mode, mid grey 0xFFC0C0C0 in dark mode.
    data.iconTheme = data.iconTheme.withColor(light ? argb(0xFF000000) : argb(0xFFC0C0C0));
    if (light) {
        data.appBarTheme.backgroundColor = argb(0xFFF7F7F7);
    } else {
        // White darkened by 100 loses 39 lightness units, giving a light grey. contrastOf(white)
        // is black because white's grey is above 160.
        data.appBarTheme.backgroundColor = darkenColor(white, 100);
        data.appBarTheme.foregroundColor = contrastOf(white);
        // The bar's icon theme may be absent after BaseTheme::from. In that case an empty one is
        // used, so only its colour is set and its size stays absent.
        data.appBarTheme.iconTheme = data.appBarTheme.iconTheme.value_or(IconThemeData{}).withColor(contrastOf(white));
    }
    return data;
}

} // namespace ks
