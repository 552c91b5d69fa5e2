#pragma once

#include "pkg_themes/base/base_theme.h"

namespace ks
{

// The theme of the customer Ruvo.
class ThemeRuvo final : public BaseTheme
{
public:
    // The one instance, made on first use and kept for the life of the process.
    static const ThemeRuvo& instance();

private:
    ThemeRuvo();
};

} // namespace ks
