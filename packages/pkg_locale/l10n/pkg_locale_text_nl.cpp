/*
 * Dutch texts: the language names match the English class; only the picker's name, "Taal",
 * differs.
 */
#include "pkg_locale/l10n/pkg_locale_text_nl.h"

namespace ks
{

QString PkgLocaleTextNl::dutch() const
{
    return QStringLiteral("Nederlands");
}

QString PkgLocaleTextNl::english() const
{
    return QStringLiteral("English");
}

QString PkgLocaleTextNl::language() const
{
    return QStringLiteral("Taal");
}

} // namespace ks
