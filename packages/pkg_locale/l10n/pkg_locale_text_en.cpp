/*
 * English texts: both language names stay in their own language; only the picker's name is
 * English.
 */
#include "pkg_locale/l10n/pkg_locale_text_en.h"

namespace ks
{

QString PkgLocaleTextEn::dutch() const
{
    return QStringLiteral("Nederlands");
}

QString PkgLocaleTextEn::english() const
{
    return QStringLiteral("English");
}

QString PkgLocaleTextEn::language() const
{
    return QStringLiteral("Language");
}

} // namespace ks
