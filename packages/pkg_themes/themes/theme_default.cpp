/*
 * Builds the fallback theme: standard light and dark theme data, both given one colour scheme
 * seeded from m_seed, and handed out through a single instance.
 */
#include "pkg_themes/themes/theme_default.h"

#include "pkg_themes/utils/seeded_color_scheme.h"
#include "pkg_themes/utils/theme_colors.h"

namespace ks
{

ThemeDefault::ThemeDefault()
    : m_seed(argb(0xFF2196F3))
    , m_dark(ThemeData::standardDark())
    , m_light(ThemeData::standardLight())
{
    // seededLightScheme always sets a light brightness, so the dark theme data also ends up with a
    // light scheme.
    const ColorScheme seeded = seededLightScheme(m_seed, ThemeData::standardLight().colorScheme);
    m_light.colorScheme = seeded;
    m_dark.colorScheme = seeded;
}

const ThemeDefault& ThemeDefault::instance()
{
    // Made on first use and never deleted, so the reference stays valid for the whole process.
    static const ThemeDefault* instance = new ThemeDefault();
    return *instance;
}

} // namespace ks
