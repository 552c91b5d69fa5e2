/*
 * Computes a notice's entry frame from progress t. Example: at t = 0.5 the notice is drawn 10
 * below its place at opacity 0.7.
 */
#include "pkg_simple_runner/widgets/miui10_anim_builder.h"

#include <algorithm>

namespace ks
{

double Miui10AnimBuilder::offset(double t)
{
    return (1.0 - t) * 20.0;
}

double Miui10AnimBuilder::opacity(double t)
{
    return std::min(1.0, 0.2 + t);
}

KSToastFrame Miui10AnimBuilder::buildWidget(double t)
{
    return KSToastFrame{QPointF(0, offset(t)), opacity(t)};
}

} // namespace ks
