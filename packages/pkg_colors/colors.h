#pragma once

#include "pkg_colors/models/hsl.h"
#include "pkg_colors/models/rgb.h"
#include "pkg_colors/vo/color_table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ks
{

// The six colour tables in lookup order: named, guide coated, guide uncoated, CMYK coated,
// CMYK uncoated, RAL. The first call builds them all, in that order.
const std::vector<ColorTable*>& aCOLORS();

// The first table (in lookup order) that holds the name, exactly as written; nullptr when none does.
ColorTable* name2table(const std::string& name);

// The hex (RRGGBB) of the name in the first table that holds it; the empty text when none does.
std::string name2hex(const std::string& name);

// Builds every table (if not yet built) and upper-cases every hex. Calling it again changes nothing.
void colorsInit();

// The colour of a hex text "RRGGBB" (with or without "#"; only the last six digits count). Three
// hex digits "ABC" read as "AABBCC"; other lengths are logged as invalid and read as far as they go.
RGB HEX2RGB(const std::string& hex);

// The upper-cased hex digits of a colour text: what follows the first "#", at most the last six
// characters; "transparent" (in any case) stays "transparent".
std::string shortHex(const std::string& text);

// Hue in degrees [0, 360), saturation and lightness in [0, 1]; alpha is always 255.
HSL RGB2HSL(const RGB& rgb);
// Ignores the alpha of the HSL; the result is opaque.
RGB HSL2RGB(const HSL& hsl);

// Lower or raise the lightness by amount / 255 (clamped to [0, 1]); the result is opaque.
RGB darken(const RGB& rgb, std::int64_t amount);
RGB lighten(const RGB& rgb, std::int64_t amount);

} // namespace ks
