/*
 * Blends two dialog extensions for theme transitions: each of the six optional colours goes
 * through lerpColor at t, while a null pointer or an extension of another class returns this one
 * unchanged.
 */
#include "pkg_themes/extensions/ks_dialog_theme_extension.h"

#include "pkg_themes/utils/theme_colors.h"

namespace ks
{

KSDialogThemeExtension KSDialogThemeExtension::lerp(const ThemeExtension* other, double t) const
{
    const auto* that = dynamic_cast<const KSDialogThemeExtension*>(other);
    if (!that)
        return *this;
    // Starting from a default-constructed result is what leaves textStyle and the three
    // decorations absent, whatever either side held; a field added later must be copied or blended
    // here, or it is lost in every transition.
    KSDialogThemeExtension result;
    result.headerBackgroundColor = lerpColor(headerBackgroundColor, that->headerBackgroundColor, t);
    result.bodyBackgroundColor = lerpColor(bodyBackgroundColor, that->bodyBackgroundColor, t);
    result.footerBackgroundColor = lerpColor(footerBackgroundColor, that->footerBackgroundColor, t);
    result.headerForegroundColor = lerpColor(headerForegroundColor, that->headerForegroundColor, t);
    result.bodyForegroundColor = lerpColor(bodyForegroundColor, that->bodyForegroundColor, t);
    result.footerForegroundColor = lerpColor(footerForegroundColor, that->footerForegroundColor, t);
    return result;
}

} // namespace ks
