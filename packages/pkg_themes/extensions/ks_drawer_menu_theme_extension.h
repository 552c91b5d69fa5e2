#pragma once

#include "pkg_themes/extensions/color_list_theme_extension.h"

namespace ks
{

// Two colours of the drawer menu, set by the themes QD and Grelstad.
class KSDrawerMenuThemeExtension final : public ColorListThemeExtension<KSDrawerMenuThemeExtension, 2>
{
public:
    using ColorListThemeExtension::ColorListThemeExtension;
};

} // namespace ks
