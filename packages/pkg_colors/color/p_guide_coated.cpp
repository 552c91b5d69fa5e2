#include "pkg_colors/color/p_guide_coated.h"

#include "pkg_colors/color/table_rows.h"

namespace ks
{

namespace
{

// The table's rows are not filled in yet.
std::vector<ColorEntry> aGUIDE_COATED()
{
    return {};
}

} // namespace

ColorTable& p_guide_coated()
{
    static ColorTable table(aGUIDE_COATED());
    return table;
}

} // namespace ks
