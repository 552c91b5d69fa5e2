/*
 * Builds the Kestrane theme: four brand colours passed to BaseTheme with default options, and one
 * instance made on first use.
 */
#include "pkg_themes/themes/theme_kestrane.h"

#include "pkg_themes/utils/theme_colors.h"

namespace ks
{

ThemeKestrane::ThemeKestrane()
    : BaseTheme(argb(0xFFED2E1C), argb(0xFF005CB2), argb(0xFF00ADF0), argb(0xFFCCF1FF))
{ }

const ThemeKestrane& ThemeKestrane::instance()
{
    static const ThemeKestrane* instance = new ThemeKestrane();
    return *instance;
}

} // namespace ks
