/*
 * Lets content be dragged with touch or the mouse only.
 */
#include "pkg_widgets/behaviors/ks_custom_scroll_behavior.h"

namespace ks
{

QSet<PointerDeviceKind> KSCustomScrollBehavior::dragDevices() const
{
    return {PointerDeviceKind::touch, PointerDeviceKind::mouse};
}

} // namespace ks
