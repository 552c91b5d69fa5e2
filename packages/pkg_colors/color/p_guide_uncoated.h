#pragma once

#include "pkg_colors/vo/color_table.h"

namespace ks
{

// Built on the first call and kept for the life of the process.
ColorTable& p_guide_uncoated();

} // namespace ks
