/*
 * Declares the English texts created for "en" and for ofOrEnglish's fallback.
 */
#pragma once

#include "pkg_locale/l10n/pkg_locale_text.h"

namespace ks
{

class PkgLocaleTextEn final : public PkgLocaleText
{
public:
    QString dutch() const override;
    QString english() const override;
    QString language() const override;
};

} // namespace ks
