/*
 * Wraps Fusion in a proxy style that changes only the tooltip. With a tooltip decoration, the
 * tooltip panel is drawn as a rounded, optionally outlined box filled with the palette's
 * ToolTipBase. With a tooltip padding, the tooltip frame width comes from that padding. Both are
 * read from Theme::current() at each call. Every other primitive and metric, and the tooltip when
 * those values are absent, goes to Fusion.
 */
#include "pkg_themes/services/theme_style.h"

#include "pkg_themes/utils/theme.h"

#include "pkg_core_ui/extensions/color_extension.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <cmath>

namespace ks
{

ThemeStyle::ThemeStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{ }

void ThemeStyle::drawPrimitive(PrimitiveElement element,
                               const QStyleOption* option,
                               QPainter* painter,
                               const QWidget* widget) const
{
    const auto& decoration = Theme::current().tooltipTheme.decoration;
    if (element != PE_PanelTipLabel || !decoration)
        return QProxyStyle::drawPrimitive(element, option, painter, widget);

    // save and restore keep the pen, brush and render hint from leaking into whatever Fusion
    // paints next with the same painter.
    painter->save();
    // Antialiasing is turned on only for rounded corners; with a radius of 0 the square edges stay
    // on whole pixels.
    painter->setRenderHint(QPainter::Antialiasing, decoration->borderRadius > 0);
    // The palette's tooltip ground is the decoration's colour, or the nearest shade of it on which
    // the tooltip's text reads (ThemeApplier).
    const QColor fill = option->palette.toolTipBase().color();
    // For example, a 1-wide border on a 100×30 rect moves the path in by 0.5 on each side, to
    // 99×29, so the stroke centred on it covers exactly the outer pixel ring.
    QRectF box = QRectF(option->rect);
    QPen pen(Qt::NoPen);
    // An absent border or one of width 0 keeps NoPen, so only the fill is drawn.
    if (decoration->border && decoration->border->width > 0) {
        const double width = decoration->border->width;
        pen = QPen(toColor(decoration->border->color), width);
        pen.setJoinStyle(Qt::MiterJoin);
        // The outline lies inside the box.
        box.adjust(width / 2, width / 2, -width / 2, -width / 2);
    }
    painter->setPen(pen);
    painter->setBrush(fill);
    painter->drawRoundedRect(box, decoration->borderRadius, decoration->borderRadius);
    painter->restore();
}

int ThemeStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const auto& padding = Theme::current().tooltipTheme.padding;
    if (metric == PM_ToolTipLabelFrameWidth && padding) {
        // The tooltip's margin is this plus one.
        const double side = std::min({padding->left, padding->top, padding->right, padding->bottom});
        // Qt takes a single frame width for all four sides, so the smallest side is used. For
        // example, a padding of 20/3 ≈ 6.67 rounds to 7 and gives 6. Any padding under 1.5 rounds
        // to 1 or 0, and the max keeps the result at 0.
        return std::max(0, static_cast<int>(std::lround(side)) - 1);
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

} // namespace ks
