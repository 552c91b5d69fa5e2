#pragma once

#include "pkg_themes/extensions/color_list_theme_extension.h"

namespace ks
{

// Two colours of the application scaffold, set by the themes QD and Grelstad.
class KSApplicationScaffoldThemeExtension final : public ColorListThemeExtension<KSApplicationScaffoldThemeExtension, 2>
{
public:
    using ColorListThemeExtension::ColorListThemeExtension;
};

} // namespace ks
