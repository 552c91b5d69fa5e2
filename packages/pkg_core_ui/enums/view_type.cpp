/*
 * Gives each ViewType its text form: the enum's name and the value's name, joined by a dot.
 */
#include "pkg_core_ui/enums/view_type.h"

namespace ks
{

std::string toString(ViewType type)
{
    switch (type) {
    case ViewType::form:
        return "ViewType.form";
    case ViewType::list:
        return "ViewType.list";
    case ViewType::tile:
        return "ViewType.tile";
    case ViewType::tree:
        return "ViewType.tree";
    case ViewType::table:
        return "ViewType.table";
    case ViewType::card:
        return "ViewType.card";
    case ViewType::sheet:
        return "ViewType.sheet";
    }
    // A value outside the enumerators, such as one cast from 9, gives "ViewType.9".
    return "ViewType." + std::to_string(static_cast<int>(type));
}

} // namespace ks
