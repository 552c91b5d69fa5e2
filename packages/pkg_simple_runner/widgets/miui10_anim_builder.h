#pragma once

#include "pkg_application_scaffold/widgets/scaffold/ks_notice_area.h"

namespace ks
{

// The entry animation of the runner's notices: the notice rises 20 logical pixels into its place
// while it fades in from opacity 0.2, fully opaque from t = 0.8.
class Miui10AnimBuilder
{
public:
    // How far below its place the notice is drawn at progress t (0 to 1): (1 - t) * 20.
    static double offset(double t);
    // min(1, 0.2 + t).
    static double opacity(double t);

    // How the notice is drawn at progress t: moved down by offset(t), at opacity(t).
    static KSToastFrame buildWidget(double t);
};

} // namespace ks
