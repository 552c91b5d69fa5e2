#pragma once

#include "pkg_colors/models/rgb.h"

#include <optional>

namespace ks
{

// How a text looks; an absent member is taken from the surrounding style.
struct TextStyle
{
    // Each member is initialised, so a style can be written with the few members it sets
    // ({.fontSize = 18}) without a missing-initializer warning.
    std::optional<double> fontSize{};
    // 100..900; 400 is normal, 700 bold.
    std::optional<int> fontWeight{};
    std::optional<RGB> color{};
    // Absent: upright or slanted as the surrounding style is.
    std::optional<bool> italic{};

    TextStyle withFontSize(double size) const
    {
        TextStyle copy = *this;
        copy.fontSize = size;
        return copy;
    }
    TextStyle withColor(const RGB& value) const
    {
        TextStyle copy = *this;
        copy.color = value;
        return copy;
    }

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The text styles of a theme by role, largest first. Font sizes are device-independent pixels.
struct TextTheme
{
    TextStyle displayLarge;
    TextStyle displayMedium;
    TextStyle displaySmall;
    TextStyle headlineLarge;
    TextStyle headlineMedium;
    TextStyle headlineSmall;
    TextStyle titleLarge;
    TextStyle titleMedium;
    TextStyle titleSmall;
    TextStyle bodyLarge;
    // The default style of running text.
    TextStyle bodyMedium;
    TextStyle bodySmall;
    TextStyle labelLarge;
    TextStyle labelMedium;
    TextStyle labelSmall;

    friend bool operator==(const TextTheme&, const TextTheme&) = default;
};

} // namespace ks
