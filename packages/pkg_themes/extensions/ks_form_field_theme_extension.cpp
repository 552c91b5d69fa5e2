/*
 * Blends two form-field extensions: padding and decoration go through the EdgeInsets and
 * BoxDecoration lerps, and firstPadding and firstDecoration stay at their defaults in the result.
 */
#include "pkg_themes/extensions/ks_form_field_theme_extension.h"

namespace ks
{

KSFormFieldThemeExtension KSFormFieldThemeExtension::lerp(const ThemeExtension* other, double t) const
{
    const auto* that = dynamic_cast<const KSFormFieldThemeExtension*>(other);
    if (!that)
        return *this;
    KSFormFieldThemeExtension result;
    result.padding = EdgeInsets::lerp(padding, that->padding, t);
    result.decoration = BoxDecoration::lerp(decoration, that->decoration, t);
    return result;
}

} // namespace ks
