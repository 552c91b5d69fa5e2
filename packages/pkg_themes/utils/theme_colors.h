#pragma once

#include "pkg_colors/models/rgb.h"

#include <cstdint>
#include <optional>

namespace ks
{

// Colour helpers of the theme derivation, in plain C++ on the colour library's RGB.

// The colour of a 0xAARRGGBB number, as colour constants are written.
constexpr RGB argb(std::uint32_t value)
{
    return RGB((value >> 24) & 0xFF, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// The 0xAARRGGBB number of a colour (the low 8 bits of each channel).
std::uint32_t toArgb(const RGB& color);

// The toolkit colour's darken and lighten: the amount is scaled to a lightness step of
// round(amount / 255 * 100) units out of 255, so darken(c, 200) lowers the lightness by 78/255;
// the colour's alpha is kept.
RGB darkenColor(const RGB& color, int amount);
RGB lightenColor(const RGB& color, int amount);

// The colour with its alpha replaced (0..255).
RGB withAlpha(const RGB& color, int alpha);

// cw(x): opaque white when the colour's grey is 160 or less, else opaque black.
inline RGB contrastOf(const RGB& color)
{
    return color.mostContrastingBlackOrWhite();
}

// The toolkit's colour blend at t: channel by channel a + (b - a) * t, truncated and clamped to
// 0..255. An absent colour blends as the other one fading in or out (its alpha scaled by t or
// 1 - t); two absent colours stay absent.
std::optional<RGB> lerpColor(const std::optional<RGB>& a, const std::optional<RGB>& b, double t);

// Linear blend of two optional sizes: both absent stay absent, equal sizes stay as they are,
// one absent size counts as 0.
std::optional<double> lerpDouble(const std::optional<double>& a, const std::optional<double>& b, double t);

} // namespace ks
