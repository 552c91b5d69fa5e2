#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text.h"

#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text_en.h"
#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text_nl.h"

#include "ks_platform_qt/localizations.h"

namespace korvel
{
namespace
{

using Delegate = ks::TextsDelegate<KorvelShopDuplicatesReportText>;

const std::shared_ptr<const Delegate>& textsDelegate()
{
    static const auto instance = std::make_shared<const Delegate>(std::vector<std::pair<QString, Delegate::Factory>>{
        {QStringLiteral("en"), [] { return std::make_shared<const KorvelShopDuplicatesReportTextEn>(); }},
        {QStringLiteral("nl"), [] { return std::make_shared<const KorvelShopDuplicatesReportTextNl>(); }},
    });
    return instance;
}

} // namespace

std::shared_ptr<const KorvelShopDuplicatesReportText> KorvelShopDuplicatesReportText::of(const QObject* context)
{
    return ks::Localizations::of<KorvelShopDuplicatesReportText>(context);
}

std::shared_ptr<const ks::LocalizationsDelegate> KorvelShopDuplicatesReportText::delegate()
{
    return textsDelegate();
}

std::shared_ptr<const KorvelShopDuplicatesReportText> lookupKorvelShopDuplicatesReportText(const QLocale& locale)
{
    return textsDelegate()->loadTexts(locale);
}

} // namespace korvel
