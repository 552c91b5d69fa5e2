#pragma once

#include "pkg_themes/vo/theme_data.h"

namespace ks
{

// A theme: one theme data for light and one for dark brightness, each built once.
class ITheme
{
public:
    virtual ~ITheme() = default;

    virtual const ThemeData& light() const = 0;
    virtual const ThemeData& dark() const = 0;
};

} // namespace ks
