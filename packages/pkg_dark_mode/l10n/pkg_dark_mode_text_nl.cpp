#include "pkg_dark_mode/l10n/pkg_dark_mode_text_nl.h"

namespace ks
{

QString PkgDarkModeTextNl::darkMode() const
{
    return QStringLiteral("Donkere modus");
}

} // namespace ks
