#pragma once

#include "pkg_themes/base/base_theme.h"

namespace ks
{

// The theme of the customer Tarv.
class ThemeTarv final : public BaseTheme
{
public:
    // The one instance, made on first use and kept for the life of the process.
    static const ThemeTarv& instance();

private:
    ThemeTarv();
};

} // namespace ks
