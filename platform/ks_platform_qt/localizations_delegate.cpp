/*
 * Builds the message that delegates throw for an unsupported locale. Also maps a locale to its ISO
 * 639-1 language code, which TextsDelegate compares with its variants' language keys.
 */
#include "ks_platform_qt/localizations_delegate.h"

namespace ks
{

std::string LocalizationsDelegate::unsupportedLocaleMessage(const std::string& className, const QLocale& locale)
{
    // The short form ends the message with defaultRemark().
    return unsupportedLocaleMessage(className, locale, defaultRemark());
}

std::string LocalizationsDelegate::unsupportedLocaleMessage(const std::string& className,
                                                            const QLocale& locale,
                                                            const std::string& remark)
{
    // Example: class "Texts" and locale nl_NL give `Texts.delegate failed to load unsupported
    // locale "nl_NL". ` followed by the remark.
    return className + ".delegate failed to load unsupported locale \"" + locale.name().toStdString() + "\". " + remark;
}

std::string LocalizationsDelegate::defaultRemark()
{
    return "This is likely an issue with the generator of the localisation classes.";
}

// Only the language counts: nl_NL and nl_BE give the same code, so one variant serves both.
QString LocalizationsDelegate::languageCode(const QLocale& locale)
{
    // QLocale already resolves legacy codes to the current language ("iw" is Hebrew, "he").
    return QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
}

} // namespace ks
