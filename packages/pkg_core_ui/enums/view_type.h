#pragma once

#include <string>

namespace ks
{

// The kind of view a label is shown in. The label renders by the value's position, so the order
// is fixed: form; list and tree are not rendered; tile and card as a tile; table and sheet as a
// table cell.
enum class ViewType
{
    form,
    list,
    tile,
    tree,
    table,
    card,
    sheet,
};

// "ViewType.form", ...
std::string toString(ViewType type);

} // namespace ks
