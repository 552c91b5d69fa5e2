#pragma once

#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

namespace ks
{

// A shadow cast by a box: the box's shape grown by `spreadRadius`, moved by `offset` and blurred
// over `blurRadius`.
struct KSBoxShadow
{
    QColor color;
    QPointF offset;
    double blurRadius = 0;
    double spreadRadius = 0;

    friend bool operator==(const KSBoxShadow&, const KSBoxShadow&) = default;
};

// The same line on all four sides, drawn inside the box.
struct KSBorder
{
    QColor color;
    double width = 1;

    friend bool operator==(const KSBorder&, const KSBorder&) = default;
};

struct KSBorderRadius
{
    double topLeft = 0;
    double topRight = 0;
    double bottomLeft = 0;
    double bottomRight = 0;

    friend bool operator==(const KSBorderRadius&, const KSBorderRadius&) = default;
};

// How a box is painted: shadows, then the fill, then the border, all following the corners.
struct KSBoxDecoration
{
    std::optional<QColor> color;
    std::optional<KSBorder> border;
    // None: square corners.
    std::optional<KSBorderRadius> borderRadius;
    std::vector<KSBoxShadow> boxShadow;

    // How far the shadows reach beyond the box on each side (0 without shadows).
    QMarginsF shadowOutsets() const;

    void paint(QPainter& painter, const QRectF& box) const;

    friend bool operator==(const KSBoxDecoration&, const KSBoxDecoration&) = default;
};

} // namespace ks
