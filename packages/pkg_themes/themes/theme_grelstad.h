#pragma once

#include "pkg_themes/base/base_theme.h"

namespace ks
{

// The theme of the customer Grelstad: a light grey app bar with navy text in light, black icons,
// and the data-only extensions of its own views.
class ThemeGrelstad final : public BaseTheme
{
public:
    static const ThemeGrelstad& instance();

    ThemeData from(const ThemeData& base) const override;

private:
    ThemeGrelstad();
};

} // namespace ks
