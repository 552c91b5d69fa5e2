#pragma once

#include "pkg_themes/vo/decoration.h"
#include "pkg_themes/vo/theme_extension.h"

#include <optional>

namespace ks
{

// Paddings and decorations of form fields, set by the theme QD; read by no element of the kit.
class KSFormFieldThemeExtension final : public ThemeExtensionBase<KSFormFieldThemeExtension>
{
public:
    // Set by no theme.
    std::optional<EdgeInsets> firstPadding;
    std::optional<BoxDecoration> firstDecoration;
    std::optional<EdgeInsets> padding;
    std::optional<BoxDecoration> decoration;

    // The second padding and decoration blended at t, the first pair absent in the result; a copy
    // of this extension when `other` is of another class.
    KSFormFieldThemeExtension lerp(const ThemeExtension* other, double t) const;

    friend bool operator==(const KSFormFieldThemeExtension&, const KSFormFieldThemeExtension&) = default;
};

} // namespace ks
