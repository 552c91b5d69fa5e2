/*
 * Holds a locale as text such as "nl_NL" and turns it into a QLocale from its language and country
 * codes.
 */
#include "pkg_locale/vo/ks_locale_info.h"

namespace ks
{

KSLocaleInfo::KSLocaleInfo(QString locale)
    : m_locale(std::move(locale))
{ }

QLocale KSLocaleInfo::toLocale() const
{
    const QString language = m_locale.section(u'_', 0, 0);
    const QString country = m_locale.section(u'_', -1, -1);
    return QLocale(QLocale::codeToLanguage(language), QLocale::codeToTerritory(country));
}

} // namespace ks
