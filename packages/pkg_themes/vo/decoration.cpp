/*
 * Blends theme geometry between two optional values at t: edge insets side by side, and box
 * decorations by fill, outline and corner radius. A blend is absent only when both inputs are;
 * otherwise a missing input stands in as zero insets or a transparent, zero-width outline, so
 * values fade in or out.
 */
#include "pkg_themes/vo/decoration.h"

#include "pkg_themes/utils/theme_colors.h"

#include <algorithm>

namespace ks
{

namespace
{

// Straight-line blend; t outside [0, 1] extrapolates, e.g. mix(2, 6, 1.5) = 8.
double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

std::optional<BorderSide> lerpSide(const std::optional<BorderSide>& a, const std::optional<BorderSide>& b, double t)
{
    if (!a && !b)
        return std::nullopt;
    // An absent outline fades as a transparent line of no width.
    const BorderSide from = a.value_or(BorderSide{withAlpha(b->color, 0), 0, b->inside});
    const BorderSide to = b.value_or(BorderSide{withAlpha(a->color, 0), 0, a->inside});
    // An extrapolated width is clamped at 0; inside cannot be blended, so it switches from the
    // first side to the second at t = 0.5.
    return BorderSide{*lerpColor(from.color, to.color, t), std::max(0.0, mix(from.width, to.width, t)),
                      t < 0.5 ? from.inside : to.inside};
}

} // namespace

std::optional<EdgeInsets>
EdgeInsets::lerp(const std::optional<EdgeInsets>& a, const std::optional<EdgeInsets>& b, double t)
{
    if (!a && !b)
        return std::nullopt;
    const EdgeInsets from = a.value_or(EdgeInsets{});
    const EdgeInsets to = b.value_or(EdgeInsets{});
    return EdgeInsets{mix(from.left, to.left, t), mix(from.top, to.top, t), mix(from.right, to.right, t),
                      mix(from.bottom, to.bottom, t)};
}

std::optional<BoxDecoration>
BoxDecoration::lerp(const std::optional<BoxDecoration>& a, const std::optional<BoxDecoration>& b, double t)
{
    if (!a && !b)
        return std::nullopt;
    // At the end points the present decoration is returned whole rather than rebuilt.
    if (a && b && t == 0.0)
        return a;
    if (a && b && t == 1.0)
        return b;
    BoxDecoration result;
    result.color = lerpColor(a ? a->color : std::nullopt, b ? b->color : std::nullopt, t);
    result.border = lerpSide(a ? a->border : std::nullopt, b ? b->border : std::nullopt, t);
    // A decoration fading in or out keeps the shape of the one that is there.
    result.borderRadius = a && b ? mix(a->borderRadius, b->borderRadius, t) : (a ? a->borderRadius : b->borderRadius);
    return result;
}

} // namespace ks
