/*
 * Dutch texts of the dark-mode package: the toggle button's name and the description read after
 * it.
 */
#include "pkg_dark_mode/l10n/pkg_dark_mode_text_nl.h"

namespace ks
{

QString PkgDarkModeTextNl::darkMode() const
{
    return QStringLiteral("Donkere modus");
}

QString PkgDarkModeTextNl::darkModeDescription() const
{
    return QStringLiteral("Wisselt het venster tussen zijn lichte en zijn donkere kleuren");
}

} // namespace ks
