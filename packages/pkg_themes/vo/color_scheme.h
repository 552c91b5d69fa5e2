#pragma once

#include "pkg_colors/models/rgb.h"
#include "pkg_themes/enums/brightness.h"

namespace ks
{

// The colour roles of a theme. "onX" is the colour of text and icons drawn on X.
struct ColorScheme
{
    Brightness brightness = Brightness::light;

    RGB primary = RGB(255, 0, 0, 0);
    RGB onPrimary = RGB(255, 0, 0, 0);
    RGB primaryContainer = RGB(255, 0, 0, 0);
    RGB onPrimaryContainer = RGB(255, 0, 0, 0);
    RGB inversePrimary = RGB(255, 0, 0, 0);
    RGB secondary = RGB(255, 0, 0, 0);
    RGB onSecondary = RGB(255, 0, 0, 0);
    RGB secondaryContainer = RGB(255, 0, 0, 0);
    RGB onSecondaryContainer = RGB(255, 0, 0, 0);
    RGB tertiary = RGB(255, 0, 0, 0);
    RGB onTertiary = RGB(255, 0, 0, 0);
    RGB tertiaryContainer = RGB(255, 0, 0, 0);
    RGB onTertiaryContainer = RGB(255, 0, 0, 0);
    RGB error = RGB(255, 0, 0, 0);
    RGB onError = RGB(255, 0, 0, 0);
    RGB errorContainer = RGB(255, 0, 0, 0);
    RGB onErrorContainer = RGB(255, 0, 0, 0);
    // The page's ground and its text.
    RGB surface = RGB(255, 0, 0, 0);
    RGB onSurface = RGB(255, 0, 0, 0);
    // Secondary text and icons on the surface (tooltips, hints).
    RGB onSurfaceVariant = RGB(255, 0, 0, 0);
    RGB surfaceTint = RGB(255, 0, 0, 0);
    RGB surfaceContainer = RGB(255, 0, 0, 0);
    RGB surfaceContainerHighest = RGB(255, 0, 0, 0);
    RGB outline = RGB(255, 0, 0, 0);
    RGB outlineVariant = RGB(255, 0, 0, 0);
    RGB shadow = RGB(255, 0, 0, 0);
    RGB scrim = RGB(255, 0, 0, 0);
    RGB inverseSurface = RGB(255, 0, 0, 0);
    RGB onInverseSurface = RGB(255, 0, 0, 0);

    friend bool operator==(const ColorScheme&, const ColorScheme&) = default;
};

} // namespace ks
