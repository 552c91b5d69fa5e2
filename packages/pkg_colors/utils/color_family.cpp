/*
 * Sorts a colour into an everyday family. The channels are clamped and scaled to 0..1. A colour
 * with little chroma, or lightness at either extreme, is named by lightness alone. Any other
 * colour is named by a hue angle in degrees, where each family owns a fixed band.
 */
#include "pkg_colors/utils/color_family.h"

#include <algorithm>
#include <cmath>

namespace ks
{

ColorFamily colorFamilyOf(const RGB& color)
{
    const auto channel = [](std::int64_t value) { return std::clamp(static_cast<double>(value), 0.0, 255.0) / 255; };
    const double r = channel(color.red());
    const double g = channel(color.green());
    const double b = channel(color.blue());
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double chroma = high - low;
    const double lightness = (high + low) / 2;

    // Too little colour to tell a hue, or too dark or too light for one to show.
    if (chroma < 0.1 || lightness < 0.1 || lightness > 0.95) {
        // A near-grey still counts as black below 0.2 lightness, even when some chroma remains.
        if (lightness < 0.2)
            return ColorFamily::black;
        return lightness > 0.85 ? ColorFamily::white : ColorFamily::grey;
    }

    // Pure blue (0,0,1) has high equal to b, so the hue is (0-0)/1+4 = 4, times 60 = 240 degrees,
    // which falls in the blue band.
    double hue = 0;
    if (high == r)
        hue = std::fmod((g - b) / chroma + 6, 6);
    else if (high == g)
        hue = (b - r) / chroma + 2;
    else
        hue = (r - g) / chroma + 4;
    hue *= 60;

    if (hue < 15 || hue >= 345)
        return ColorFamily::red;
    if (hue < 45)
        return lightness < 0.4 ? ColorFamily::brown : ColorFamily::orange;
    if (hue < 70)
        return ColorFamily::yellow;
    if (hue < 165)
        return ColorFamily::green;
    if (hue < 195)
        return ColorFamily::cyan;
    if (hue < 255)
        return ColorFamily::blue;
    if (hue < 300)
        return ColorFamily::purple;
    return ColorFamily::pink;
}

} // namespace ks
