#include "pkg_colors/utils/contrast.h"

#include "pkg_colors/colors.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace ks
{
namespace
{

double linear(std::int64_t channel)
{
    const double value = static_cast<double>(std::clamp<std::int64_t>(channel, 0, 255)) / 255;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

RGB opaque(const RGB& color)
{
    return RGB(255, color.red(), color.green(), color.blue());
}

RGB withLightness(const HSL& hsl, double lightness)
{
    return HSL2RGB(HSL(255, hsl.hue(), hsl.saturation(), lightness));
}

// What an ink of a given colour is read against: the ground, or the ground tinted by the ink itself.
using GroundOf = std::function<RGB(const RGB& ink)>;

// The lightness nearest to `from`, towards `to`, at which the colour keeps the floor; none when
// even `to` does not.
std::optional<RGB> nearestReadable(const HSL& hsl, double from, double to, const GroundOf& groundOf, double floor)
{
    const auto reads = [&](double lightness) {
        const RGB ink = withLightness(hsl, lightness);
        return contrastRatio(ink, groundOf(ink)) >= floor;
    };
    if (!reads(to))
        return std::nullopt;
    // The luminance moves one way with the lightness, so the contrast does too on each side of the
    // ground: halve the interval between a lightness that fails and one that reads.
    double failing = from;
    double reading = to;
    for (int step = 0; step < 24; ++step) {
        const double middle = (failing + reading) / 2;
        (reads(middle) ? reading : failing) = middle;
    }
    return withLightness(hsl, reading);
}

RGB readableAgainst(const RGB& ink, const RGB& ground, const GroundOf& groundOf, double floor)
{
    const RGB seen = blendOver(ink, ground);
    if (contrastRatio(seen, groundOf(seen)) >= floor)
        return ink;
    // A little beyond the floor: the antialiased strokes of small text show a shade paler than
    // their colour.
    const double target = floor * kAdjustedMargin;
    const HSL hsl = RGB2HSL(seen);
    const std::optional<RGB> lighter = nearestReadable(hsl, hsl.lightness(), 1.0, groundOf, target);
    const std::optional<RGB> darker = nearestReadable(hsl, hsl.lightness(), 0.0, groundOf, target);
    if (lighter && darker) {
        const double up = RGB2HSL(*lighter).lightness() - hsl.lightness();
        const double down = hsl.lightness() - RGB2HSL(*darker).lightness();
        return up <= down ? *lighter : *darker;
    }
    if (lighter || darker)
        return lighter ? *lighter : *darker;
    const RGB black(255, 0, 0, 0);
    const RGB white(255, 255, 255, 255);
    return contrastRatio(black, groundOf(black)) >= contrastRatio(white, groundOf(white)) ? black : white;
}

} // namespace

double relativeLuminance(const RGB& color)
{
    return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
}

double contrastRatio(const RGB& a, const RGB& b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

RGB blendOver(const RGB& color, const RGB& ground)
{
    const double alpha = static_cast<double>(std::clamp<std::int64_t>(color.alpha(), 0, 255)) / 255;
    const auto mix = [alpha](std::int64_t top, std::int64_t bottom) {
        return static_cast<std::int64_t>(
            std::lround(static_cast<double>(top) * alpha + static_cast<double>(bottom) * (1 - alpha)));
    };
    return RGB(255, mix(color.red(), ground.red()), mix(color.green(), ground.green()),
               mix(color.blue(), ground.blue()));
}

RGB readableOn(const RGB& ink, const RGB& ground, double floor)
{
    const RGB base = opaque(ground);
    return readableAgainst(
        ink, base, [&base](const RGB&) { return base; }, floor);
}

RGB readableOnTint(const RGB& ink, const RGB& ground, double tint, double floor)
{
    const RGB base = opaque(ground);
    const auto tinted = [&base, tint](const RGB& colour) {
        return blendOver(
            RGB(static_cast<std::int64_t>(std::lround(tint * 255)), colour.red(), colour.green(), colour.blue()), base);
    };
    return readableAgainst(ink, base, tinted, floor);
}

} // namespace ks
