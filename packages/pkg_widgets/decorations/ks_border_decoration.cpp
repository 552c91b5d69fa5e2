/*
 * Builds KSBoxDecoration values for common box looks. all() does the work: it sets the fill, the
 * border, the corner radii and an optional shadow. The other factories call all() with fixed
 * corner flags, border widths and radii.
 */
#include "pkg_widgets/decorations/ks_border_decoration.h"

namespace ks
{

QColor KSBorderDecoration::shadowColor()
{
    QColor grey(0x9E, 0x9E, 0x9E);
    grey.setAlphaF(0.8f);
    return grey;
}

KSBoxDecoration KSBorderDecoration::all(std::optional<QColor> backgroundColor,
                                        const QColor& borderColor,
                                        double radius,
                                        const AllOptions& options)
{
    KSBoxDecoration decoration;
    decoration.color = std::move(backgroundColor);
    decoration.border = KSBorder{borderColor, options.borderWidth};
    // With radius 0 borderRadius stays unset, so every corner is square whatever the flags say.
    if (radius != 0) {
        decoration.borderRadius = KSBorderRadius{options.topLeft ? radius : 0, options.topRight ? radius : 0,
                                                 options.bottomLeft ? radius : 0, options.bottomRight ? radius : 0};
    }
    if (options.shadow) {
        // The shadow is moved 3 down only when all four corners are flagged; a box with some
        // square corners gets an unshifted shadow.
        const bool allCorners = options.topLeft && options.topRight && options.bottomLeft && options.bottomRight;
        decoration.boxShadow.push_back({shadowColor(), QPointF(0, allCorners ? 3 : 0), 13, 5});
    }
    return decoration;
}

KSBoxDecoration KSBorderDecoration::allRound(const QColor& borderColor, const AllRoundOptions& options)
{
    // All four corners are flagged; no shadow is added.
    return all(options.backgroundColor, borderColor, options.borderRadius,
               {.borderWidth = options.borderWidth,
                .bottomLeft = true,
                .bottomRight = true,
                .topLeft = true,
                .topRight = true});
}

KSBoxDecoration KSBorderDecoration::shadowRound(const QColor& color, double borderRadius)
{
    // Radius 0 clears every corner flag. The transparent, zero-width border leaves only fill and
    // shadow.
    const bool round = borderRadius != 0;
    return all(color, Qt::transparent, borderRadius,
               {.borderWidth = 0,
                .bottomLeft = round,
                .bottomRight = round,
                .shadow = true,
                .topLeft = round,
                .topRight = round});
}

KSBoxDecoration KSBorderDecoration::topRound(const QColor& color)
{
    // Only the top corners are rounded; with no shadow, nothing depends on the offset rule.
    return all(color, Qt::transparent, 10, {.borderWidth = 0, .topLeft = true, .topRight = true});
}

KSBoxDecoration KSBorderDecoration::bottomRound(const QColor& color)
{
    return all(color, Qt::transparent, 10, {.borderWidth = 0, .bottomLeft = true, .bottomRight = true});
}

} // namespace ks
