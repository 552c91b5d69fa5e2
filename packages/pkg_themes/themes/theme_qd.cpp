/*
 * Builds the QD theme. qdOptions assembles a white app bar with brand-coloured text, the
 * button-shape flag, a form field extension, and shared and per-brightness extension lists, and
 * the constructor passes them with four colours to BaseTheme. There is no from() override, so
 * BaseTheme's derivation applies unchanged. One instance is made on first use and kept for the
 * process.
 */
#include "pkg_themes/themes/theme_qd.h"

#include "pkg_themes/extensions/ks_application_scaffold_theme_extension.h"
#include "pkg_themes/extensions/ks_button_theme_extension.h"
#include "pkg_themes/extensions/ks_campaign_theme_extension.h"
#include "pkg_themes/extensions/ks_customer_storage_used_indicator_theme_extension.h"
#include "pkg_themes/extensions/ks_desktop_theme_extension.h"
#include "pkg_themes/extensions/ks_drawer_menu_item_theme_extension.h"
#include "pkg_themes/extensions/ks_drawer_menu_theme_extension.h"
#include "pkg_themes/extensions/ks_form_field_theme_extension.h"
#include "pkg_themes/utils/theme_colors.h"

namespace ks
{

namespace
{

BaseTheme::Options qdOptions()
{
    const RGB white = argb(0xFFFFFFFF);
    const RGB black = argb(0xFF000000);
    const RGB brand = argb(0xFFE4007A);
    BaseTheme::Options options;
    options.appBar = white;
    options.onAppBar = brand;
    options.withDefaultButtonShapes = true;

    // Default-constructed, with only padding and decoration set afterwards; its other members keep
    // their defaults.
    auto formField = std::make_shared<KSFormFieldThemeExtension>();
    formField->padding = EdgeInsets::symmetric(0, 5);
    formField->decoration = BoxDecoration{argb(0xFFF6F5F5), std::nullopt, 0};

    // The form field object built above is placed in this list as the same shared pointer.
    options.extensions = {
        std::make_shared<KSButtonThemeExtension>(50.0, 37.5, 10.0, 5.0, false, false, false),
        std::make_shared<KSCustomerStorageUsedIndicatorThemeExtension>(
            KSCustomerStorageUsedIndicatorThemeExtension::Colors{argb(0xFFFADCEC), brand, black}),
        std::make_shared<KSCampaignThemeExtension>(KSCampaignThemeExtension::Colors{
            argb(0xFFF7F7F7), white, white, argb(0xFFF7F7F7), brand, argb(0xFF707070), argb(0xFFC0C0C0)}),
        std::make_shared<KSDesktopThemeExtension>(50.0, argb(0xFFF7F7F7), argb(0xDD000000)),
        formField,
    };
    // The drawer menu and its items change colour with brightness, so they are listed per
    // brightness alongside the scaffold.
    options.extensionsLight = {
        std::make_shared<KSApplicationScaffoldThemeExtension>(
            KSApplicationScaffoldThemeExtension::Colors{argb(0xFFF7F7F7), argb(0xFFF0F0F0)}),
        std::make_shared<KSDrawerMenuThemeExtension>(KSDrawerMenuThemeExtension::Colors{white, white}),
        std::make_shared<KSDrawerMenuItemThemeExtension>(
            KSDrawerMenuItemThemeExtension::Colors{white, black, white, brand}),
    };
    // Darkening white by 200 is a step of 78 lightness units, and by 100 a step of 39. Item text
    // stays black and the brand accent is kept in dark mode.
    options.extensionsDark = {
        std::make_shared<KSApplicationScaffoldThemeExtension>(KSApplicationScaffoldThemeExtension::Colors{
            darkenColor(argb(0xFFF7F7F7), 200), darkenColor(argb(0xFFF0F0F0), 100)}),
        std::make_shared<KSDrawerMenuThemeExtension>(
            KSDrawerMenuThemeExtension::Colors{darkenColor(white, 200), darkenColor(white, 100)}),
        std::make_shared<KSDrawerMenuItemThemeExtension>(
            KSDrawerMenuItemThemeExtension::Colors{darkenColor(white, 200), black, white, brand}),
    };
    return options;
}

} // namespace

// The second colour equals `brand`, and the fourth equals the storage indicator's first colour.
ThemeQD::ThemeQD()
    : BaseTheme(argb(0xFFED2E1C), argb(0xFFE4007A), argb(0xFFF7F7F7), argb(0xFFFADCEC), qdOptions())
{ }

const ThemeQD& ThemeQD::instance()
{
    static const ThemeQD* instance = new ThemeQD();
    return *instance;
}

} // namespace ks
