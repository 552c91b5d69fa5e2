#pragma once

#include "pkg_colors/models/rgb.h"
#include "pkg_themes/vo/decoration.h"
#include "pkg_themes/vo/text_theme.h"
#include "pkg_themes/vo/theme_extension.h"

#include <optional>

namespace ks
{

// The colours of the kit's dialog frame (KSDialog's header, body and footer). Absent members fall
// back to the colour scheme (see KSDialogHeader, KSDialogBody, KSDialogFooter).
class KSDialogThemeExtension final : public ThemeExtensionBase<KSDialogThemeExtension>
{
public:
    // Set by no theme; read by no element.
    std::optional<TextStyle> textStyle;
    std::optional<RGB> headerBackgroundColor;
    std::optional<RGB> bodyBackgroundColor;
    std::optional<RGB> footerBackgroundColor;
    // The header's icons and text.
    std::optional<RGB> headerForegroundColor;
    // Carried for the themes; read by no element.
    std::optional<RGB> bodyForegroundColor;
    std::optional<RGB> footerForegroundColor;
    // Set by no theme; read by no element.
    std::optional<BoxDecoration> headerDecoration;
    std::optional<BoxDecoration> bodyDecoration;
    std::optional<BoxDecoration> footerDecoration;

    // The six colours blended at t; text style and decorations absent in the result. A copy of
    // this extension when `other` is no dialog extension.
    KSDialogThemeExtension lerp(const ThemeExtension* other, double t) const;

    friend bool operator==(const KSDialogThemeExtension&, const KSDialogThemeExtension&) = default;
};

} // namespace ks
