#pragma once

class QWidget;

namespace ks
{

// The gap between neighbouring children (icon and label) of the kit's buttons.
constexpr double kDefaultButtonSpacing = 15;

// The current theme's button spacing at `widget`; 15 when the theme has no button extension or the
// extension sets none.
double buttonSpacing(const QWidget* widget);

} // namespace ks
