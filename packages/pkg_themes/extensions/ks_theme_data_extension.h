#pragma once

#include "pkg_themes/vo/theme_data.h"

namespace ks
{

// KSThemeDataExtension

// True when the theme data's colour scheme is light.
inline bool isLight(const ThemeData& data)
{
    return data.colorScheme.brightness == Brightness::light;
}

} // namespace ks
