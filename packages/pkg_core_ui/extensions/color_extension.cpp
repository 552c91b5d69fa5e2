#include "pkg_core_ui/extensions/color_extension.h"

#include "pkg_colors/colors.h"

#include <cmath>
#include <cstdint>

namespace ks
{

namespace
{

std::int64_t eightBits(float component)
{
    return static_cast<std::int64_t>(std::lround(component * 255.0)) & 0xFF;
}

int lowByte(std::int64_t value)
{
    return static_cast<int>(value & 0xFF);
}

// The library's step is in lightness units out of 255; the extension's amount is scaled to it.
std::int64_t stepOf(int amount)
{
    return static_cast<std::int64_t>(std::round(static_cast<double>(amount) / 255 * 100));
}

QColor withAlphaOf(const QColor& color, const RGB& rgb)
{
    return toColor(RGB(eightBits(color.alphaF()), rgb.red(), rgb.green(), rgb.blue()));
}

RGB opaqueRgbOf(const QColor& color)
{
    const RGB rgb = toRGB(color);
    return RGB(255, rgb.red(), rgb.green(), rgb.blue());
}

} // namespace

RGB toRGB(const QColor& color)
{
    const QColor srgb = color.toRgb();
    return RGB(eightBits(srgb.alphaF()), eightBits(srgb.redF()), eightBits(srgb.greenF()), eightBits(srgb.blueF()));
}

QColor fromText(const QString& text)
{
    // Wrapping 64-bit arithmetic: unsigned, then read back as two's complement.
    std::uint64_t h = 0;
    for (const QChar unit : text)
        h = h * 31 + unit.unicode();
    const auto signedHash = static_cast<std::int64_t>(h);
    // |h| of the most negative number is itself, whose remainder is 0; every other |h| fits.
    const std::uint64_t magnitude = signedHash < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(signedHash)
                                                   : static_cast<std::uint64_t>(signedHash);
    const std::uint64_t c = magnitude % 0x1000000;
    // Green and blue are taken from the low and middle bytes, in that order.
    return QColor::fromRgb(static_cast<int>((c >> 16) & 0xFF), static_cast<int>(c & 0xFF),
                           static_cast<int>((c >> 8) & 0xFF), 255);
}

QColor mostContrastingBlackOrWhite(const QColor& color)
{
    return toColor(toRGB(color).mostContrastingBlackOrWhite());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    return contrastRatio(toRGB(a), toRGB(b));
}

QColor readableOn(const QColor& ink, const QColor& ground, double floor)
{
    return toColor(readableOn(toRGB(ink), toRGB(ground), floor));
}

QColor readableOnTint(const QColor& ink, const QColor& ground, double tint, double floor)
{
    return toColor(readableOnTint(toRGB(ink), toRGB(ground), tint, floor));
}

QColor monochrome(const QColor& color)
{
    return toColor(toRGB(color).monochrome());
}

QColor darken(const QColor& color, int amount)
{
    return withAlphaOf(color, darken(opaqueRgbOf(color), stepOf(amount)));
}

QColor lighten(const QColor& color, int amount)
{
    return withAlphaOf(color, lighten(opaqueRgbOf(color), stepOf(amount)));
}

QColor toColor(const RGB& rgb)
{
    return QColor::fromRgb(lowByte(rgb.red()), lowByte(rgb.green()), lowByte(rgb.blue()), lowByte(rgb.alpha()));
}

} // namespace ks
