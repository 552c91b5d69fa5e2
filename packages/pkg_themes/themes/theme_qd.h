#pragma once

#include "pkg_themes/base/base_theme.h"

namespace ks
{

// The theme of the customer QD: a white app bar in both brightnesses, the toolkit's own button
// shapes, and the data-only extensions of its own views.
class ThemeQD final : public BaseTheme
{
public:
    static const ThemeQD& instance();

private:
    ThemeQD();
};

} // namespace ks
