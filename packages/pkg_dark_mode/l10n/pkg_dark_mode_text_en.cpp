/*
 * English texts of the dark-mode package: the toggle button's name and the description read after
 * it.
 */
#include "pkg_dark_mode/l10n/pkg_dark_mode_text_en.h"

namespace ks
{

QString PkgDarkModeTextEn::darkMode() const
{
    return QStringLiteral("Dark mode");
}

QString PkgDarkModeTextEn::darkModeDescription() const
{
    return QStringLiteral("Switches the window between its light and its dark colours");
}

} // namespace ks
