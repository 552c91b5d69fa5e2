#pragma once

#include "pkg_colors/models/rgb.h"

#include <optional>

namespace ks
{

// The small geometric values of a theme: plain values, compared by value, blended by t.

// Space on each side of a box, in device-independent pixels.
struct EdgeInsets
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    static constexpr EdgeInsets all(double value) { return {value, value, value, value}; }
    static constexpr EdgeInsets symmetric(double horizontal, double vertical)
    {
        return {horizontal, vertical, horizontal, vertical};
    }
    static constexpr EdgeInsets only(double left, double top, double right, double bottom)
    {
        return {left, top, right, bottom};
    }

    // Side by side a + (b - a) * t; an absent value blends as zero insets.
    static std::optional<EdgeInsets>
    lerp(const std::optional<EdgeInsets>& a, const std::optional<EdgeInsets>& b, double t);

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// A line along the edge of a shape.
struct BorderSide
{
    RGB color = RGB(255, 0, 0, 0);
    double width = 1;
    // True: the line lies inside the shape's edge; false: centred on it.
    bool inside = true;

    friend bool operator==(const BorderSide&, const BorderSide&) = default;
};

// A rectangle with the same corner radius at every corner (0: square) and an optional outline.
struct RoundedShape
{
    double radius = 0;
    std::optional<BorderSide> side{};

    friend bool operator==(const RoundedShape&, const RoundedShape&) = default;
};

// How a box is filled and outlined: an optional fill, an optional outline on all four sides and a
// corner radius (0: square corners).
struct BoxDecoration
{
    std::optional<RGB> color{};
    std::optional<BorderSide> border{};
    double borderRadius = 0;

    // Fill, outline and radius blended at t; an absent decoration fades in or out.
    static std::optional<BoxDecoration>
    lerp(const std::optional<BoxDecoration>& a, const std::optional<BoxDecoration>& b, double t);

    friend bool operator==(const BoxDecoration&, const BoxDecoration&) = default;
};

} // namespace ks
