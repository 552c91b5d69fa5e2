#include "pkg_colors/color/p_cmyk_uncoated.h"

#include "pkg_colors/color/table_rows.h"

namespace ks
{

namespace
{

// The table's rows are not filled in yet.
std::vector<ColorEntry> aCMYK_UNCOATED()
{
    return {};
}

} // namespace

ColorTable& p_cmyk_uncoated()
{
    static ColorTable table(aCMYK_UNCOATED());
    return table;
}

} // namespace ks
