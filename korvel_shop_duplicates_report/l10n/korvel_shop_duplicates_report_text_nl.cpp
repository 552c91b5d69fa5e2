#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text_nl.h"

namespace korvel
{

QString KorvelShopDuplicatesReportTextNl::validate() const
{
    return QStringLiteral("Valideren");
}

} // namespace korvel
