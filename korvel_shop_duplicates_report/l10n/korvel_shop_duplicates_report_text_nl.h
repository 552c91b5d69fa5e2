/*
 * Declares the Dutch texts: a final, stateless subclass that the text lookup creates whenever the
 * locale's language code is "nl".
 */
#pragma once

#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text.h"

namespace korvel
{

// The application's texts in Dutch.
class KorvelShopDuplicatesReportTextNl final : public KorvelShopDuplicatesReportText
{
public:
    QString validate() const override;
    QString downloadsNotMade(const QString& folder, const QString& reason) const override;
    QString downloadsNotWritable(const QString& folder, const QString& reason) const override;
};

} // namespace korvel
