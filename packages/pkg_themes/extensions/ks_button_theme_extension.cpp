/*
 * Blends two button extensions: the four optional sizes go through lerpDouble at t, and the three
 * flags are taken from the other extension.
 */
#include "pkg_themes/extensions/ks_button_theme_extension.h"

#include "pkg_themes/utils/theme_colors.h"

namespace ks
{

KSButtonThemeExtension KSButtonThemeExtension::lerp(const ThemeExtension* other, double t) const
{
    const auto* that = dynamic_cast<const KSButtonThemeExtension*>(other);
    // A null pointer or an extension of another class fails the dynamic_cast, and this extension
    // is returned unchanged.
    if (!that)
        return *this;
    return KSButtonThemeExtension(lerpDouble(minWidth, that->minWidth, t), lerpDouble(minHeight, that->minHeight, t),
                                  lerpDouble(extraSize, that->extraSize, t), lerpDouble(spacing, that->spacing, t),
                                  that->extraFlag, that->showFilledButtonIcon, that->showIconButtonIcon);
}

} // namespace ks
