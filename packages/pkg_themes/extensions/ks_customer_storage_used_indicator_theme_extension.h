#pragma once

#include "pkg_themes/extensions/color_list_theme_extension.h"

namespace ks
{

// Three colours of the customer's storage-used indicator, set by the themes QD and Grelstad.
class KSCustomerStorageUsedIndicatorThemeExtension final
    : public ColorListThemeExtension<KSCustomerStorageUsedIndicatorThemeExtension, 3>
{
public:
    using ColorListThemeExtension::ColorListThemeExtension;
};

} // namespace ks
