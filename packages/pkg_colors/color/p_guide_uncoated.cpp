#include "pkg_colors/color/p_guide_uncoated.h"

#include "pkg_colors/color/table_rows.h"

namespace ks
{

namespace
{

// The table's rows are not filled in yet.
std::vector<ColorEntry> aGUIDE_UNCOATED()
{
    return {};
}

} // namespace

ColorTable& p_guide_uncoated()
{
    static ColorTable table(aGUIDE_UNCOATED());
    return table;
}

} // namespace ks
