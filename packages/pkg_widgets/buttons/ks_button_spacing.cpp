/*
 * Reads the spacing from the theme's button extension at the widget, and falls back to 15 when the
 * extension or its spacing is missing.
 */
#include "pkg_widgets/buttons/ks_button_spacing.h"

#include "pkg_themes/extensions/ks_button_theme_extension.h"
#include "pkg_themes/utils/theme.h"

#include <QWidget>

namespace ks
{

double buttonSpacing(const QWidget* widget)
{
    const auto* extension = Theme::of(widget).ext<KSButtonThemeExtension>();
    return extension && extension->spacing ? *extension->spacing : kDefaultButtonSpacing;
}

} // namespace ks
