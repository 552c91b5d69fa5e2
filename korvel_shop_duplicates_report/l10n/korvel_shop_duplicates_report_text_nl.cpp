/*
 * Holds the Dutch texts, built like the English ones with the same placeholders in Dutch word
 * order.
 */
#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text_nl.h"

namespace korvel
{

QString KorvelShopDuplicatesReportTextNl::validate() const
{
    return QStringLiteral("Valideren");
}

QString KorvelShopDuplicatesReportTextNl::downloadsNotMade(const QString& folder, const QString& reason) const
{
    // The folder %1 comes before the verb, and the reason %2 after the colon.
    return QStringLiteral("De map Downloads %1 kan niet worden gemaakt: %2.").arg(folder, reason);
}

QString KorvelShopDuplicatesReportTextNl::downloadsNotWritable(const QString& folder, const QString& reason) const
{
    return QStringLiteral("In de map Downloads %1 kan niet worden geschreven: %2.").arg(folder, reason);
}

} // namespace korvel
