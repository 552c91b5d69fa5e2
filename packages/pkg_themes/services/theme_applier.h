#pragma once

#include "pkg_themes/enums/theme_mode.h"
#include "pkg_themes/vo/theme_data.h"

#include <QFont>
#include <QPalette>

namespace ks
{

class KSThemeModel;

// The one place where a theme reaches Qt. apply() makes the theme data the application's current
// one (Theme::current, read by Theme::of), installs Fusion (once; as ThemeStyle, which draws the
// tooltip's outline and padding that a palette cannot say) and sets the application palette made
// from it, and the tooltip's palette and font. Every widget then gets one QEvent::PaletteChange,
// shown or hidden, also when the palette happens to be equal to the previous one, so views that
// read extensions refresh too.
//
// No application style sheet is used: under one, Qt no longer hands a container's palette down to
// its children, which the kit's widgets rely on.
//
// The application root calls apply(model, mode) whenever the theme model or the dark-mode model
// notifies. User-interface thread only.
class ThemeApplier
{
public:
    static void apply(const ThemeData& data);

    // The model's dark theme data in dark mode, its light one otherwise (the system mode reads as
    // light: Qt 6.4 cannot tell the system's colour scheme).
    static void apply(const KSThemeModel& model, ThemeMode mode);

    // The theme data that `mode` selects of a light and a dark one.
    static const ThemeData& select(const ThemeData& light, const ThemeData& dark, ThemeMode mode);

    static QPalette paletteFor(const ThemeData& data);
    // The application font at the tooltip theme's text size.
    static QFont tooltipFont(const ThemeData& data);
};

} // namespace ks
