#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text_en.h"

namespace korvel
{

QString KorvelShopDuplicatesReportTextEn::validate() const
{
    return QStringLiteral("Validate");
}

} // namespace korvel
