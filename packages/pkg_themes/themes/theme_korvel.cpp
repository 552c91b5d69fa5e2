/*
 * Builds the Korvel theme. BaseTheme is built from four brand colours, and from() replaces the
 * derived app bar theme with one that sets only background, foreground and icon theme, chosen by
 * the base data's brightness.
 */
#include "pkg_themes/themes/theme_korvel.h"

#include "pkg_themes/extensions/ks_theme_data_extension.h"
#include "pkg_themes/utils/theme_colors.h"

namespace ks
{

ThemeKorvel::ThemeKorvel()
    : BaseTheme(argb(0xFFED2E1C), argb(0xFF1E358C), argb(0xFF001489), argb(0xFFBEDCF9))
{ }

const ThemeKorvel& ThemeKorvel::instance()
{
    static const ThemeKorvel* instance = new ThemeKorvel();
    return *instance;
}

ThemeData ThemeKorvel::from(const ThemeData& base) const
{
    ThemeData data = BaseTheme::from(base);
    const RGB white = argb(0xFFFFFFFF);
    // A bar of three settings only: the base's height and trailing icon theme are dropped.
    AppBarTheme appBar;
    if (isLight(base)) {
        appBar.backgroundColor = white;
        appBar.foregroundColor = data.colorScheme.primary;
        // Icons take the primary colour and no size, so the icon's own default size applies.
        appBar.iconTheme = IconThemeData{data.colorScheme.primary, std::nullopt};
    } else {
        // White darkened by 100 gives a light grey, 39 lightness units lower. contrastOf(white) is
        // black, and it is used for both text and icons.
        appBar.backgroundColor = darkenColor(white, 100);
        appBar.foregroundColor = contrastOf(white);
        appBar.iconTheme = IconThemeData{contrastOf(white), std::nullopt};
    }
    data.appBarTheme = appBar;
    return data;
}

} // namespace ks
