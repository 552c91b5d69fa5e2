/*
 * Blends two desktop extensions for theme transitions: the size goes through lerpDouble and both
 * optional colours go through lerpColor, unless the other side is no desktop extension.
 */
#include "pkg_themes/extensions/ks_desktop_theme_extension.h"

#include "pkg_themes/utils/theme_colors.h"

namespace ks
{

KSDesktopThemeExtension KSDesktopThemeExtension::lerp(const ThemeExtension* other, double t) const
{
    const auto* that = dynamic_cast<const KSDesktopThemeExtension*>(other);
    if (!that)
        return *this;
    return KSDesktopThemeExtension(*lerpDouble(size, that->size, t), lerpColor(firstColor, that->firstColor, t),
                                   lerpColor(secondColor, that->secondColor, t));
}

} // namespace ks
