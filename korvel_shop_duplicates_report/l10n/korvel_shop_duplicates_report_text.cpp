/*
 * Supplies the application's own texts in English or Dutch to the localisation framework. The
 * delegate accepts a locale by its language code alone and loads the texts through the lookup
 * function. That function builds a new stateless text object for each call and throws for any
 * other language. of() reads the texts from the scope above a widget, and delegate() hands out one
 * shared delegate.
 */
#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text.h"

#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text_en.h"
#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text_nl.h"

#include "ks_platform_qt/localizations.h"

#include "ks_platform/exception.h"

namespace korvel
{
namespace
{

// The delegate of the application's texts: English and Dutch by the language code alone.
class KorvelShopDuplicatesReportTextDelegate final : public ks::LocalizationsDelegate
{
public:
    std::type_index type() const override { return typeid(KorvelShopDuplicatesReportText); }

    bool isSupported(const QLocale& locale) const override
    {
        // Keep this test in step with the lookup below: a language accepted here but missing there
        // would make load throw.
        const QString language = languageCode(locale);
        return language == QLatin1String("en") || language == QLatin1String("nl");
    }

    std::shared_ptr<const void> load(const QLocale& locale) const override
    {
        // The typed pointer converts implicitly to shared_ptr<const void>, keeping its deleter;
        // type() names the type it holds.
        return lookupKorvelShopDuplicatesReportText(locale);
    }
};

} // namespace

std::shared_ptr<const KorvelShopDuplicatesReportText> KorvelShopDuplicatesReportText::of(const QObject* context)
{
    return ks::Localizations::of<KorvelShopDuplicatesReportText>(context);
}

std::shared_ptr<const ks::LocalizationsDelegate> KorvelShopDuplicatesReportText::delegate()
{
    // A function-local static is built once, on the first call, so every caller gets the same
    // delegate.
    static const auto instance = std::make_shared<const KorvelShopDuplicatesReportTextDelegate>();
    return instance;
}

std::shared_ptr<const KorvelShopDuplicatesReportText> lookupKorvelShopDuplicatesReportText(const QLocale& locale)
{
    const QString language = ks::LocalizationsDelegate::languageCode(locale);
    if (language == QLatin1String("en"))
        return std::make_shared<const KorvelShopDuplicatesReportTextEn>();
    if (language == QLatin1String("nl"))
        return std::make_shared<const KorvelShopDuplicatesReportTextNl>();
    // The message names the full locale, language and country, though only the language was
    // compared.
    throw ks::Exception("KorvelShopDuplicatesReportText.delegate failed to load unsupported locale \""
                        + locale.name().toStdString()
                        + "\". This is likely an issue with the localizations generation tool. Please file an issue "
                          "with a reproducible sample application and the configuration of the text generator that "
                          "was used.");
}

} // namespace korvel
