/*
 * Holds the English texts; each fills its placeholders with QString::arg.
 */
#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text_en.h"

namespace korvel
{

QString KorvelShopDuplicatesReportTextEn::validate() const
{
    return QStringLiteral("Validate");
}

QString KorvelShopDuplicatesReportTextEn::downloadsNotMade(const QString& folder, const QString& reason) const
{
    // The two-argument arg fills %1 and %2 in one pass, so a "%2" inside the folder name is left
    // as it is.
    return QStringLiteral("The Downloads folder %1 cannot be made: %2.").arg(folder, reason);
}

QString KorvelShopDuplicatesReportTextEn::downloadsNotWritable(const QString& folder, const QString& reason) const
{
    return QStringLiteral("The Downloads folder %1 cannot be written to: %2.").arg(folder, reason);
}

} // namespace korvel
