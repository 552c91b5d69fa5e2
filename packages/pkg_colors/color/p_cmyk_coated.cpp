#include "pkg_colors/color/p_cmyk_coated.h"

#include "pkg_colors/color/table_rows.h"

namespace ks
{

namespace
{

// The table's rows are not filled in yet.
std::vector<ColorEntry> aCMYK_COATED()
{
    return {};
}

} // namespace

ColorTable& p_cmyk_coated()
{
    static ColorTable table(aCMYK_COATED());
    return table;
}

} // namespace ks
