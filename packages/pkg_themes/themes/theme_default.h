#pragma once

#include "pkg_themes/interfaces/i_theme.h"
#include "pkg_themes/vo/theme_data.h"

namespace ks
{

// The theme of a customer without a theme of its own: the toolkit's standard theme data with a
// colour scheme grown from the standard blue. Its dark theme data keeps the light scheme (it has
// no dark-seeded one), and it carries no extensions, so the kit's elements use their own
// fallbacks under it.
class ThemeDefault final : public ITheme
{
public:
    static const ThemeDefault& instance();

    const ThemeData& light() const override { return m_light; }
    const ThemeData& dark() const override { return m_dark; }
    const RGB& seed() const { return m_seed; }

private:
    ThemeDefault();

    RGB m_seed;
    ThemeData m_dark;
    ThemeData m_light;
};

} // namespace ks
