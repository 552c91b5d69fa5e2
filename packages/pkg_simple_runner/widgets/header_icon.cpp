/*
 * Draws a title's badge: a white disc, an inner disc in the colour fromText derives from the
 * title's head, and the application icon centred on it in whichever of black or white reads
 * better.
 */
#include "pkg_simple_runner/widgets/header_icon.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_icons/widgets/ks_icon.h"

#include <QPainter>

#include <cmath>

namespace ks
{
namespace
{

constexpr double kRing = 2.0;
constexpr double kInnerPadding = 20.0 / 3.0;
constexpr double kIconSize = 24.0;
// 2 * 2 + 2 * 20/3 + 24 = 41.33..., which sizeHint rounds up to a fixed 42 by 42 widget.
constexpr double kDiameter = 2 * kRing + 2 * kInnerPadding + kIconSize;

} // namespace

HeaderIcon::HeaderIcon(QString title, QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title))
{
    setFixedSize(sizeHint());
}

QString HeaderIcon::head(const QString& title)
{
    const auto dash = title.indexOf(" - ");
    if (dash >= 0)
        return title.left(dash);
    // Splitting a title with no blank gives the whole title. An empty title gives one empty part,
    // so first() always has a part to return.
    return title.split(' ').first();
}

QColor HeaderIcon::fillColor() const
{
    return fromText(head(m_title));
}

QColor HeaderIcon::iconColor() const
{
    return mostContrastingBlackOrWhite(fillColor());
}

QSize HeaderIcon::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(kDiameter));
    return {side, side};
}

void HeaderIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the disc in whatever size the widget has. At the fixed 42 this leaves about a third
    // of a pixel on each side.
    const QRectF outer((width() - kDiameter) / 2, (height() - kDiameter) / 2, kDiameter, kDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(outer);
    painter.setBrush(fillColor());
    painter.drawEllipse(outer.adjusted(kRing, kRing, -kRing, -kRing));
    const QPixmap icon = KSIcon::pixmap(KSIcons::application, iconColor(), kIconSize, devicePixelRatioF());
    const QPointF iconOrigin = outer.center() - QPointF(kIconSize / 2, kIconSize / 2);
    painter.drawPixmap(iconOrigin, icon);
}

} // namespace ks
