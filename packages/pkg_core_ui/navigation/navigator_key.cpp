/*
 * Defines the shared navigator pointer; QPointer becomes null when its widget is destroyed.
 */
#include "pkg_core_ui/navigation/navigator_key.h"

namespace ks
{

QPointer<QStackedWidget> navigatorKey;

} // namespace ks
