#pragma once

#include "pkg_colors/models/rgb.h"
#include "pkg_themes/vo/color_scheme.h"

namespace ks
{

// A light colour scheme grown from one seed colour: tonal palettes of the seed's hue (primary),
// of a softer saturation (secondary), of the hue turned by 60 degrees (tertiary) and two nearly
// grey ones (neutral, neutral variant), each role taking a fixed lightness ("tone") of its
// palette. The error roles are `base`'s.
ColorScheme seededLightScheme(const RGB& seed, const ColorScheme& base);

} // namespace ks
