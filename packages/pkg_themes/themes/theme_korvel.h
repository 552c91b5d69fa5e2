#pragma once

#include "pkg_themes/base/base_theme.h"

namespace ks
{

// The theme of the customer Korvel: a white app bar with primary text in light, a grey one with
// black text in dark.
class ThemeKorvel final : public BaseTheme
{
public:
    static const ThemeKorvel& instance();

    ThemeData from(const ThemeData& base) const override;

private:
    ThemeKorvel();
};

} // namespace ks
