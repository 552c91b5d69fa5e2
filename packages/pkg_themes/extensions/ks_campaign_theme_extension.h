#pragma once

#include "pkg_themes/extensions/color_list_theme_extension.h"

namespace ks
{

// Seven colours of the campaign views, set by the themes QD and Grelstad.
class KSCampaignThemeExtension final : public ColorListThemeExtension<KSCampaignThemeExtension, 7>
{
public:
    using ColorListThemeExtension::ColorListThemeExtension;
};

} // namespace ks
