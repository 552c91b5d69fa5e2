/*
 * Declares the English texts as a final implementation of every text method of PkgWidgetsText,
 * made by the delegate's "en" factory and named as the English fallback.
 */
#pragma once

#include "pkg_widgets/l10n/pkg_widgets_text.h"

namespace ks
{

// Final: no subclass can change an English text.
class PkgWidgetsTextEn final : public PkgWidgetsText
{
public:
    QString about(const QString& title) const override;
    QString log() const override;
    QString logError() const override;
    QString logWarning() const override;
    QString close() const override;
    QString licences() const override;
    QString licenceTexts() const override;
    QString closeDescription() const override;
    QString licencesDescription() const override;
    QString aboutDescription() const override;
    QString packagePage() const override;
    QString packagePageDescription() const override;
    QString noPackageServer() const override;
    QString downloadDescription() const override;
};

} // namespace ks
