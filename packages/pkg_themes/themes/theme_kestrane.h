#pragma once

#include "pkg_themes/base/base_theme.h"

namespace ks
{

// The maker's own theme, worn until a customer logs in.
class ThemeKestrane final : public BaseTheme
{
public:
    // The one instance, made on first use and kept for the life of the process.
    static const ThemeKestrane& instance();

private:
    ThemeKestrane();
};

} // namespace ks
