/*
 * Names each physics as Type.value; a value outside the enum falls back to the clamping name.
 */
#include "pkg_widgets/behaviors/ks_scroll_physics.h"

namespace ks
{

std::string toString(KSScrollPhysics physics)
{
    switch (physics) {
    case KSScrollPhysics::clamping:
        return "KSScrollPhysics.clamping";
    case KSScrollPhysics::bouncing:
        return "KSScrollPhysics.bouncing";
    }
    return "KSScrollPhysics.clamping";
}

} // namespace ks
