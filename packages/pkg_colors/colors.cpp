/*
 * Looks colours up by name across the colour tables and converts between hex text, RGB and HSL.
 * aCOLORS builds the six tables on its first call and fixes the order that name2table and name2hex
 * search. colorsInit rewrites lower-case hex in the entries in place. HEX2RGB reads each channel
 * through hexPair. RGB2HSL and HSL2RGB work on fractions from 0 to 1, and darken and lighten go to
 * HSL, move the lightness and come back.
 */
#include "pkg_colors/colors.h"

#include "pkg_colors/color/p_cmyk_coated.h"
#include "pkg_colors/color/p_cmyk_uncoated.h"
#include "pkg_colors/color/p_guide_coated.h"
#include "pkg_colors/color/p_guide_uncoated.h"
#include "pkg_colors/color/p_named.h"
#include "pkg_colors/color/p_ral.h"
#include "pkg_colors/utils/numbers.h"
#include "pkg_core/extensions/string_extension.h"

#include "ks_platform/logger.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace ks
{

namespace
{

const Logger& logger()
{
    static const Logger& colorsLogger = Logger::get("Colors");
    return colorsLogger;
}

// Changes only ASCII a to z, so the result does not depend on the C locale the way std::toupper
// does.
std::string upperAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool isHexDigit(char c)
{
    // The cast to unsigned char comes first because std::isxdigit on a negative char value is
    // undefined.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// One channel of a hex text: the two digits at `start`, as far as the text goes; no digits or a
// pair that is no base-16 number count as 0.
std::int64_t hexPair(const std::string& hex, std::size_t start)
{
    // A start past the end, as with a hex shorter than six digits, makes that channel 0.
    if (start >= hex.size())
        return 0;
    const std::string pair = hex.substr(start, 2);
    // The check keeps parseInteger from ever seeing a sign or a space, so a pair like "+F" reads
    // as 0.
    if (!std::all_of(pair.begin(), pair.end(), isHexDigit))
        return 0;
    return parseInteger(pair, 16).value_or(0);
}

void normalizeHex(ColorEntry& entry)
{
    // Tables store upper case already; only a lower-case hex is replaced.
    const std::string& hex = entry.hex();
    if (std::any_of(hex.begin(), hex.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        entry.setHex(upperAscii(hex));
}

// Brings a value into [0, max] as a fraction of max; the hue (max 360) is not clamped first.
double bound01(double n, double max)
{
    // The hue is left unclamped so that fmod can wrap it: 370 gives 10/360, and -30 gives -30 +
    // 360 = 330, so 330/360. Other values are clamped first, so 150 of 100 becomes 1.
    if (max != 360.0)
        n = std::min(max, std::max(0.0, n));
    // A value within 1e-6 of max returns 1 instead of fmod's 0, so full saturation stays 1. A hue
    // of 360 also gives 1, which hueToChannel wraps to the same channels as 0.
    if (std::abs(n - max) < 0.000001)
        return 1.0;
    double remainder = std::fmod(n, max);
    if (remainder < 0)
        remainder += max;
    return remainder / max;
}

// t is a hue fraction, wrapped once into [0, 1]. The channel rises from p to q over the first
// sixth, holds q up to one half, falls back to p by two thirds, then stays p.
double hueToChannel(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6.0)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3.0)
        return p + (q - p) * (2.0 / 3.0 - t) * 6;
    return p;
}

// Lightening a lightness of 0.9 by 51 (0.2) clamps to 1 and gives white.
RGB withLightness(const RGB& rgb, double delta)
{
    const HSL hsl = RGB2HSL(rgb);
    const double lightness = std::clamp(hsl.lightness() + delta, 0.0, 1.0);
    return HSL2RGB(HSL(hsl.alpha(), hsl.hue(), hsl.saturation(), lightness));
}

} // namespace

const std::vector<ColorTable*>& aCOLORS()
{
    // Each accessor builds its table on its first call, and the order of the initialiser is the
    // lookup order.
    static const std::vector<ColorTable*> tables{
        &p_named(), &p_guide_coated(), &p_guide_uncoated(), &p_cmyk_coated(), &p_cmyk_uncoated(), &p_ral(),
    };
    return tables;
}

ColorTable* name2table(const std::string& name)
{
    for (ColorTable* table : aCOLORS()) {
        // An exact, case-sensitive key, and the earliest table wins when a name appears in
        // several.
        if (table->name2hex().contains(name))
            return table;
    }
    return nullptr;
}

std::string name2hex(const std::string& name)
{
    const ColorTable* table = name2table(name);
    if (!table)
        return {};
    const auto found = table->name2hex().find(name);
    return found == table->name2hex().end() ? std::string() : found->second;
}

void colorsInit()
{
    for (ColorTable* table : aCOLORS()) {
        for (ColorEntry& entry : table->colors())
            normalizeHex(entry);
    }
}

std::string shortHex(const std::string& text)
{
    if (equalsIgnoreCase(text, "transparent"))
        return "transparent";
    // Upper-cases, drops everything up to the first '#', and keeps the last six characters:
    // "#a1b2c3d4" gives "B2C3D4".
    return right(afterFirst(upperAscii(text), "#"), 6);
}

RGB HEX2RGB(const std::string& text)
{
    if (text == "null")
        return RGB(255, 0, 0, 0);
    std::string hex = shortHex(text);
    // Only three hex digits are expanded: "f0a" becomes "FF00AA".
    if (hex.size() == 3 && std::all_of(hex.begin(), hex.end(), isHexDigit)) {
        // The short form #RGB stands for #RRGGBB. Three other characters ("red") are no colour.
        hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    } else if (hex.size() != 6) {
        // Other lengths are logged but still read: "ABCD" gives 171, 205 and 0.
        logger().info("colors Invalid hex color " + text);
    }
    return RGB(255, hexPair(hex, 0), hexPair(hex, 2), hexPair(hex, 4));
}

HSL RGB2HSL(const RGB& rgb)
{
    const double r = static_cast<double>(rgb.red()) / 255;
    const double g = static_cast<double>(rgb.green()) / 255;
    const double b = static_cast<double>(rgb.blue()) / 255;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2;
    double h = 0;
    double s = 0;
    if (max != min) {
        const double d = max - min;
        // The denominator depends on which side of 0.5 the lightness is. For pure red, l = 0.5 and
        // s = 1 / (1 + 0) = 1.
        s = l > 0.5 ? d / ((2 - max) - min) : d / (max + min);
        // The added 6 keeps a red-led hue from going negative: r = 1, g = 0, b = 0.5 gives (-0.5 +
        // 6) / 6 ≈ 0.9167, which is 330°.
        if (max == r)
            h = (g - b) / d + (g < b ? 6 : 0);
        else if (max == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        h /= 6;
    }
    // Greys (max equal to min) keep hue 0 and saturation 0.
    return HSL(255, h * 360, s, l);
}

RGB HSL2RGB(const HSL& hsl)
{
    const double h = bound01(hsl.hue(), 360);
    // Saturation and lightness are scaled to 0 to 100 first, so bound01's snap to 1 uses a
    // tolerance of 1e-6 percent.
    const double s = bound01(hsl.saturation() * 100, 100);
    const double l = bound01(hsl.lightness() * 100, 100);
    double r = l;
    double g = l;
    double b = l;
    if (s != 0) {
        // q and p are the top and bottom of the channel ramp. With s = 0 every channel is simply
        // l.
        const double q = l < 0.5 ? l * (1 + s) : (l + s) - l * s;
        const double p = 2 * l - q;
        r = hueToChannel(p, q, h + 1.0 / 3.0);
        g = hueToChannel(p, q, h);
        b = hueToChannel(p, q, h - 1.0 / 3.0);
    }
    return RGB(255, roundToInt64(r * 255), roundToInt64(g * 255), roundToInt64(b * 255));
}

RGB darken(const RGB& rgb, std::int64_t amount)
{
    // amount is in units of 1/255 of lightness: darkening by 51 lowers the lightness by 0.2.
    return withLightness(rgb, -(static_cast<double>(amount) / 255));
}

RGB lighten(const RGB& rgb, std::int64_t amount)
{
    return withLightness(rgb, static_cast<double>(amount) / 255);
}

} // namespace ks
