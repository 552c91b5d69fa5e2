#pragma once

#include "pkg_colors/models/rgb.h"
#include "pkg_themes/utils/theme_colors.h"
#include "pkg_themes/vo/theme_extension.h"

#include <array>
#include <cstddef>
#include <optional>

namespace ks
{

// The shape of the data-only extensions that hold nothing but N optional colours, in declared
// order. The customer themes fill them; no element of the kit reads them.
template <class Derived, std::size_t N>
class ColorListThemeExtension : public ThemeExtensionBase<Derived>
{
public:
    using Colors = std::array<std::optional<RGB>, N>;

    Colors colors{};

    ColorListThemeExtension() = default;
    explicit ColorListThemeExtension(const Colors& values)
        : colors(values)
    { }

    // Colour by colour at t; a copy of this extension when `other` is of another class.
    Derived lerp(const ThemeExtension* other, double t) const
    {
        const auto* that = dynamic_cast<const Derived*>(other);
        if (!that)
            return static_cast<const Derived&>(*this);
        Derived result;
        for (std::size_t i = 0; i < N; ++i)
            result.colors[i] = lerpColor(colors[i], that->colors[i], t);
        return result;
    }

    friend bool operator==(const ColorListThemeExtension& a, const ColorListThemeExtension& b)
    {
        return a.colors == b.colors;
    }
};

} // namespace ks
