/*
 * Any value other than dark prints as "Brightness.light".
 */
#include "pkg_themes/enums/brightness.h"

namespace ks
{

std::string toString(Brightness value)
{
    return value == Brightness::dark ? "Brightness.dark" : "Brightness.light";
}

} // namespace ks
