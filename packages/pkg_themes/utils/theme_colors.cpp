/*
 * Implements the colour helpers: packing a colour into an ARGB number, darkening and lightening
 * with the amount rescaled and alpha kept, replacing alpha, and linear blends of optional colours
 * and sizes.
 */
#include "pkg_themes/utils/theme_colors.h"

#include "pkg_colors/colors.h"

#include <algorithm>
#include <cmath>

namespace ks
{

namespace
{

// Rescales 0..255 to 0..100: 100 gives round(39.2) = 39, 200 gives 78, and 255 gives 100.
std::int64_t stepOf(int amount)
{
    return static_cast<std::int64_t>(std::round(static_cast<double>(amount) / 255 * 100));
}

// The colour is made opaque before darken or lighten, and keepAlpha then restores the original
// alpha.
RGB opaque(const RGB& color)
{
    return RGB(255, color.red(), color.green(), color.blue());
}

RGB keepAlpha(const RGB& from, const RGB& color)
{
    return RGB(from.alpha(), color.red(), color.green(), color.blue());
}

// Truncates toward zero before clamping: 127.9 becomes 127, and -3.2 becomes -3 and then 0.
std::int64_t clampChannel(double value)
{
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(value), 0, 255);
}

// Rounds to the nearest value: alpha 200 with factor 0.25 gives 50.
RGB scaleAlpha(const RGB& color, double factor)
{
    const auto alpha = std::clamp<std::int64_t>(std::llround(static_cast<double>(color.alpha()) * factor), 0, 255);
    return RGB(alpha, color.red(), color.green(), color.blue());
}

} // namespace

std::uint32_t toArgb(const RGB& color)
{
    // A colour with channels 255, 0x21, 0x96, 0xF3 packs to 0xFF2196F3.
    return (static_cast<std::uint32_t>(color.alpha() & 0xFF) << 24)
        | (static_cast<std::uint32_t>(color.red() & 0xFF) << 16)
        | (static_cast<std::uint32_t>(color.green() & 0xFF) << 8) | static_cast<std::uint32_t>(color.blue() & 0xFF);
}

RGB darkenColor(const RGB& color, int amount)
{
    return keepAlpha(color, darken(opaque(color), stepOf(amount)));
}

RGB lightenColor(const RGB& color, int amount)
{
    return keepAlpha(color, lighten(opaque(color), stepOf(amount)));
}

RGB withAlpha(const RGB& color, int alpha)
{
    // The alpha value is passed through as given, with no clamping here.
    return RGB(alpha, color.red(), color.green(), color.blue());
}

std::optional<RGB> lerpColor(const std::optional<RGB>& a, const std::optional<RGB>& b, double t)
{
    if (!a && !b)
        return std::nullopt;
    // `b` fades in with its alpha scaled by t: alpha 255 at t = 0.5 gives llround(127.5) = 128.
    if (!a)
        return scaleAlpha(*b, t);
    if (!b)
        return scaleAlpha(*a, 1.0 - t);
    // For example, channel 10 to 20 at t = 0.55 gives 15.5, truncated to 15.
    const auto channel = [t](std::int64_t from, std::int64_t to) {
        return clampChannel(static_cast<double>(from) + static_cast<double>(to - from) * t);
    };
    return RGB(channel(a->alpha(), b->alpha()), channel(a->red(), b->red()), channel(a->green(), b->green()),
               channel(a->blue(), b->blue()));
}

std::optional<double> lerpDouble(const std::optional<double>& a, const std::optional<double>& b, double t)
{
    if (!a && !b)
        return std::nullopt;
    const double from = a.value_or(0.0);
    const double to = b.value_or(0.0);
    // Equal values are returned unchanged, so the blend formula's floating-point error cannot
    // shift them for any t.
    if (from == to)
        return from;
    // With `a` absent, `b` = 8 and t = 0.25, the result is 0 * 0.75 + 8 * 0.25 = 2.
    return from * (1.0 - t) + to * t;
}

} // namespace ks
