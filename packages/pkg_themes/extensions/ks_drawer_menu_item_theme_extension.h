#pragma once

#include "pkg_themes/extensions/color_list_theme_extension.h"

namespace ks
{

// Four colours of a drawer menu item, set by the themes QD and Grelstad.
class KSDrawerMenuItemThemeExtension final : public ColorListThemeExtension<KSDrawerMenuItemThemeExtension, 4>
{
public:
    using ColorListThemeExtension::ColorListThemeExtension;
};

} // namespace ks
