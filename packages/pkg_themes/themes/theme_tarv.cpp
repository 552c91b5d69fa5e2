/*
 * Builds the Tarv theme: BaseTheme with four brand colours and default options, and one instance
 * made on first use.
 */
#include "pkg_themes/themes/theme_tarv.h"

#include "pkg_themes/utils/theme_colors.h"

namespace ks
{

ThemeTarv::ThemeTarv()
    : BaseTheme(argb(0xFFED2E1C), argb(0xFF3949AB), argb(0xFF00ADF0), argb(0xFFBEDCF9))
{ }

const ThemeTarv& ThemeTarv::instance()
{
    static const ThemeTarv* instance = new ThemeTarv();
    return *instance;
}

} // namespace ks
