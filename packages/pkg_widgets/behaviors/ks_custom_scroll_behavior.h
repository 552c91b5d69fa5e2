#pragma once

#include "pkg_widgets/behaviors/ks_scroll_behavior.h"

namespace ks
{

// The window's scroll behaviour: content can be dragged with the mouse as well as with a finger,
// besides the wheel and the scroll bar.
class KSCustomScrollBehavior : public KSScrollBehavior
{
public:
    // {touch, mouse}
    QSet<PointerDeviceKind> dragDevices() const override;
};

} // namespace ks
