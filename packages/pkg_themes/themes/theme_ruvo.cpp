/*
 * Builds the Ruvo theme: BaseTheme with four colours, the first two identical, default options,
 * and one instance per process.
 */
#include "pkg_themes/themes/theme_ruvo.h"

#include "pkg_themes/utils/theme_colors.h"

namespace ks
{

ThemeRuvo::ThemeRuvo()
    : BaseTheme(argb(0xFFB01842), argb(0xFFB01842), argb(0xFF00ADF0), argb(0xFFBEDCF9))
{ }

const ThemeRuvo& ThemeRuvo::instance()
{
    static const ThemeRuvo* instance = new ThemeRuvo();
    return *instance;
}

} // namespace ks
