#pragma once

#include "pkg_themes/enums/theme_mode.h"
#include "pkg_themes/vo/theme_data.h"

#include <QPalette>
#include <QString>

namespace ks
{

class KSThemeModel;

// The one place where a theme reaches Qt. apply() makes the theme data the application's current
// one (Theme::current, read by Theme::of), sets the Fusion style, the application palette made from
// it and one small application style sheet for what a palette cannot say (the tooltip's outline
// and padding). Every widget then gets a QEvent::PaletteChange, shown or hidden, also when
// the palette happens to be equal to the previous one, so views that read extensions refresh too.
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
    static QString styleSheetFor(const ThemeData& data);
};

} // namespace ks
