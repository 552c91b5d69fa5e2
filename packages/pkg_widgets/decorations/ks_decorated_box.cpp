/*
 * Keeps a box decoration and reserves the room its shadows need as contents margins, rounded up to
 * whole pixels. The box that paintEvent draws is the widget rect less those margins, and
 * sizeForBox adds them back.
 */
#include "pkg_widgets/decorations/ks_decorated_box.h"

#include <QPainter>

#include <cmath>

namespace ks
{

namespace
{

QMargins wholePixels(const QMarginsF& margins)
{
    // Each side rounds up, so an outset of 3.2 reserves 4 pixels, not 3.
    return {static_cast<int>(std::ceil(margins.left())), static_cast<int>(std::ceil(margins.top())),
            static_cast<int>(std::ceil(margins.right())), static_cast<int>(std::ceil(margins.bottom()))};
}

} // namespace

KSDecoratedBox::KSDecoratedBox(KSBoxDecoration decoration, QWidget* parent)
    : QWidget(parent)
{
    setDecoration(std::move(decoration));
}

void KSDecoratedBox::setDecoration(KSBoxDecoration decoration)
{
    m_decoration = std::move(decoration);
    // Set before update() because boxRect reads these margins when painting.
    setContentsMargins(wholePixels(m_decoration.shadowOutsets()));
    update();
}

QRectF KSDecoratedBox::boxRect() const
{
    return QRectF(rect()).marginsRemoved(QMarginsF(contentsMargins()));
}

QSize KSDecoratedBox::sizeForBox(const QSize& box) const
{
    return box.grownBy(contentsMargins());
}

void KSDecoratedBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_decoration.paint(painter, boxRect());
}

} // namespace ks
