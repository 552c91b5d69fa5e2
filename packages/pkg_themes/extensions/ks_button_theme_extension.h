#pragma once

#include "pkg_themes/vo/theme_extension.h"

#include <optional>

namespace ks
{

// Sizes and switches of the kit's buttons (KSFilledButton, KSIconButton) and of the app bar's
// buttons. Every member may be absent; the buttons then use their own fallbacks (no minimum
// size, a gap of 15, icons shown).
class KSButtonThemeExtension final : public ThemeExtensionBase<KSButtonThemeExtension>
{
public:
    // Minimum size of a KSFilledButton.
    std::optional<double> minWidth;
    std::optional<double> minHeight;
    // 10 wherever a theme sets it; carried for the themes, read by no element.
    std::optional<double> extraSize;
    // Gap between icon and label in the kit's buttons.
    std::optional<double> spacing;
    // Carried for the themes, read by no element.
    std::optional<bool> extraFlag;
    // Absent or true: a KSFilledButton lays out its content as if it showed an icon.
    std::optional<bool> showFilledButtonIcon;
    // Absent or true: a KSIconButton shows its icon; false: only when its label is empty.
    std::optional<bool> showIconButtonIcon;

    KSButtonThemeExtension() = default;
    KSButtonThemeExtension(std::optional<double> minWidth,
                           std::optional<double> minHeight,
                           std::optional<double> extraSize,
                           std::optional<double> spacing,
                           std::optional<bool> extraFlag = std::nullopt,
                           std::optional<bool> showFilledButtonIcon = std::nullopt,
                           std::optional<bool> showIconButtonIcon = std::nullopt)
        : minWidth(minWidth)
        , minHeight(minHeight)
        , extraSize(extraSize)
        , spacing(spacing)
        , extraFlag(extraFlag)
        , showFilledButtonIcon(showFilledButtonIcon)
        , showIconButtonIcon(showIconButtonIcon)
    { }

    // The four sizes blended at t; the three flags are `other`'s, whatever t is. A copy of this
    // extension when `other` is no button extension.
    KSButtonThemeExtension lerp(const ThemeExtension* other, double t) const;

    friend bool operator==(const KSButtonThemeExtension&, const KSButtonThemeExtension&) = default;
};

} // namespace ks
