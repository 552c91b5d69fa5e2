#pragma once

#include <QPoint>

class QWidget;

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

    // Draws `view` for progress t: at `place` moved down by offset(t), at opacity(t).
    static void buildWidget(QWidget* view, double t, QPoint place);
};

} // namespace ks
