#pragma once

#include "pkg_colors/models/rgb.h"

namespace ks
{

// The least contrast against the ground it is drawn on, in every theme, mode and state, as the
// accessibility guidelines ask at level AA: text 4.5 to 1; large text (24 px and up, or bold from
// 18.66 px) 3 to 1; what must be seen but is not text (an icon, a bar's fill, a field's border, a
// focus mark) 3 to 1. A disabled control is left out by the guidelines and asks for none.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kLargeTextContrast = 3.0;
inline constexpr double kGraphicContrast = 3.0;

// The relative luminance of the colour's red, green and blue (sRGB), from 0 (black) to 1 (white),
// as contrast ratios for accessibility count it; the alpha is not looked at.
double relativeLuminance(const RGB& color);

// The contrast ratio of two opaque colours, from 1 (the same) to 21 (black and white).
double contrastRatio(const RGB& a, const RGB& b);

// `color` drawn over the opaque `ground`, as the eye sees it: opaque.
RGB blendOver(const RGB& color, const RGB& ground);

// A colour that must change to keep the floor is taken this much beyond it (5 %): the antialiased
// strokes of small text show a shade paler than their colour.
inline constexpr double kAdjustedMargin = 1.05;

// `ink` where it keeps `floor` to 1 against `ground` (the ink as drawn, over the ground), unchanged;
// else the opaque colour of the same hue and saturation whose lightness is nearest to the ink's and
// that keeps the floor with the margin above (lighter or darker, whichever lies nearer). Black or
// white, whichever stands out more, when no lightness of that hue reaches it.
RGB readableOn(const RGB& ink, const RGB& ground, double floor);

// As readableOn, for an ink that stands on the ground tinted by itself, `tint` (0 to 1) of it over
// the ground: a progress bar's fill beside its track, a text on the shade its control takes while
// the pointer is on it. The tint follows the colour chosen.
RGB readableOnTint(const RGB& ink, const RGB& ground, double tint, double floor);

} // namespace ks
