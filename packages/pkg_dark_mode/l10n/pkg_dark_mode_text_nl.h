/*
 * Dutch texts of the dark-mode package, which the package's delegate makes for "nl".
 */
#pragma once

#include "pkg_dark_mode/l10n/pkg_dark_mode_text.h"

namespace ks
{

class PkgDarkModeTextNl final : public PkgDarkModeText
{
public:
    QString darkMode() const override;
    QString darkModeDescription() const override;
};

} // namespace ks
