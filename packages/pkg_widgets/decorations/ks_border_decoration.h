#pragma once

#include "pkg_widgets/decorations/ks_box_decoration.h"

#include <QColor>

#include <optional>

namespace ks
{

struct KSBorderAllOptions
{
    double borderWidth = 1;
    bool bottomLeft = false;
    bool bottomRight = false;
    bool shadow = false;
    bool topLeft = false;
    bool topRight = false;
};

struct KSBorderAllRoundOptions
{
    QColor backgroundColor = Qt::transparent;
    double borderRadius = 10;
    double borderWidth = 1;
};

// The kit's box decorations: outlined, rounded and shadowed boxes.
class KSBorderDecoration
{
public:
    using AllOptions = KSBorderAllOptions;
    using AllRoundOptions = KSBorderAllRoundOptions;

    // The grey of the shadow: the toolkit's grey 0xFF9E9E9E at alpha 0.8.
    static QColor shadowColor();

    // A border of `borderColor` on all four sides; with a radius other than 0 the corners whose flag
    // is set are rounded by it (radius 0: square corners whatever the flags); an optional grey
    // shadow, 3 down when all four corner flags are set; filled with the background colour.
    static KSBoxDecoration all(std::optional<QColor> backgroundColor,
                               const QColor& borderColor,
                               double radius,
                               const AllOptions& options = {});

    // All corners rounded, a border and a fill.
    static KSBoxDecoration allRound(const QColor& borderColor, const AllRoundOptions& options = {});

    // Filled, without a border, all corners rounded (when the radius is not 0), with the shadow.
    static KSBoxDecoration shadowRound(const QColor& color, double borderRadius = 10);

    // Filled, without a border, the top corners rounded by 10.
    static KSBoxDecoration topRound(const QColor& color);

    // Filled, without a border, the bottom corners rounded by 10.
    static KSBoxDecoration bottomRound(const QColor& color);
};

} // namespace ks
