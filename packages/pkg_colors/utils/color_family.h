#pragma once

#include "pkg_colors/models/rgb.h"

namespace ks
{

// The everyday word for a colour, as a person names it at a glance: what a screen reader says
// instead of a colour's code.
enum class ColorFamily
{
    black,
    white,
    grey,
    red,
    orange,
    brown,
    yellow,
    green,
    cyan,
    blue,
    purple,
    pink,
};

// The family of an opaque colour (its alpha is not looked at): the greys by their lightness, the
// others by their hue, a dark orange being brown.
ColorFamily colorFamilyOf(const RGB& color);

} // namespace ks
