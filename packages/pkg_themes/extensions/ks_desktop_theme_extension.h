#pragma once

#include "pkg_colors/models/rgb.h"
#include "pkg_themes/vo/theme_extension.h"

#include <optional>

namespace ks
{

// One size and two colours of the desktop views, set by the themes QD and Grelstad; read by no
// element of the kit.
class KSDesktopThemeExtension final : public ThemeExtensionBase<KSDesktopThemeExtension>
{
public:
    double size = 0;
    std::optional<RGB> firstColor;
    std::optional<RGB> secondColor;

    KSDesktopThemeExtension() = default;
    KSDesktopThemeExtension(double size, std::optional<RGB> firstColor, std::optional<RGB> secondColor)
        : size(size)
        , firstColor(firstColor)
        , secondColor(secondColor)
    { }

    // Size and colours blended at t; a copy of this extension when `other` is of another class.
    KSDesktopThemeExtension lerp(const ThemeExtension* other, double t) const;

    friend bool operator==(const KSDesktopThemeExtension&, const KSDesktopThemeExtension&) = default;
};

} // namespace ks
