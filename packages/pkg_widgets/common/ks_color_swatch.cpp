/*
 * Paints a fixed-size colour sample: a rounded, black-bordered square filled with the stored
 * colour, drawn at squareRect() so the left padding stays empty.
 */
#include "pkg_widgets/common/ks_color_swatch.h"

#include "pkg_widgets/decorations/ks_border_decoration.h"

#include <QPainter>

namespace ks
{

KSColorSwatch::KSColorSwatch(const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KSColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    KSBorderDecoration::allRound(Qt::black, {.backgroundColor = m_color, .borderRadius = 2.5, .borderWidth = 2})
        .paint(painter, QRectF(squareRect()));
}

} // namespace ks
