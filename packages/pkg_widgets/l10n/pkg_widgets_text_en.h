#pragma once

#include "pkg_widgets/l10n/pkg_widgets_text.h"

namespace ks
{

class PkgWidgetsTextEn final : public PkgWidgetsText
{
public:
    QString about(const QString& title) const override;
    QString log() const override;
    QString logError() const override;
    QString logWarning() const override;
    QString close() const override;
    QString licences() const override;
};

} // namespace ks
