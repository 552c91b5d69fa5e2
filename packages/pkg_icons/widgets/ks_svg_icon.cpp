/*
 * Draws an icon from an SVG text as a fixed-size widget. The SVG's first 2-wide stroke is thinned,
 * then the text is rendered at device resolution, recoloured, and kept in QPixmapCache. Size and
 * colour come from the widget's own values, else the ambient icon theme, else 24 and black. The
 * size hint follows the effective size, and a theme change makes the widget re-read both and
 * repaint.
 */
#include "pkg_icons/widgets/ks_svg_icon.h"

#include "pkg_icons/widgets/ks_icon_theme.h"

#include "pkg_core_ui/utils/ks_refresh.h"

#include <QEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cmath>

namespace ks
{

namespace
{

constexpr double kDefaultSize = 24;

} // namespace

int iconPixels(double size)
{
    // Rounds up so a fractional icon is not clipped: 20.5 gives 21, and zero or a negative size
    // gives 0.
    return size > 0 ? static_cast<int>(std::ceil(size)) : 0;
}

KSSvgIcon::KSSvgIcon(KSLucideIconsSvg svg, std::optional<QColor> color, std::optional<double> size, QWidget* parent)
    : QWidget(parent)
    , m_svg(std::move(svg))
    , m_color(std::move(color))
    , m_size(size)
{
    // A fixed policy keeps layouts at sizeHint, which is the icon's own extent.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

double KSSvgIcon::effectiveSize() const
{
    if (m_size)
        return *m_size;
    return KSIconTheme::of(this).size.value_or(kDefaultSize);
}

QColor KSSvgIcon::effectiveColor() const
{
    if (m_color)
        return *m_color;
    return KSIconTheme::of(this).color.value_or(QColor(Qt::black));
}

QSize KSSvgIcon::sizeHint() const
{
    const int pixels = iconPixels(effectiveSize());
    return {pixels, pixels};
}

void KSSvgIcon::refresh()
{
    // updateGeometry makes layouts ask for sizeHint again, since the theme's size may have
    // changed; update repaints the icon in the new colour.
    updateGeometry();
    update();
}

QString KSSvgIcon::drawnText(const QString& svg)
{
    static const QString from = QStringLiteral("stroke-width=\"2\"");
    static const QString to = QStringLiteral("stroke-width=\"1.6\"");
    QString text = svg;
    // Only the first occurrence is changed; a text without it is returned as it is.
    const auto at = text.indexOf(from);
    if (at >= 0)
        text.replace(at, from.size(), to);
    return text;
}

QImage KSSvgIcon::render(const QString& svg, const QColor& color, double size, qreal devicePixelRatio)
{
    // Counts device pixels: 24 logical at ratio 1.5 gives 36. A zero or negative size gives a null
    // image.
    const int pixels = static_cast<int>(std::ceil(size * devicePixelRatio));
    if (pixels <= 0)
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(drawnText(svg).toUtf8());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size * devicePixelRatio, size * devicePixelRatio));
    // Source-in keeps each pixel's coverage and replaces its colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    // Marking the ratio makes painters draw the image at its logical size, 24 rather than 36 in
    // that example.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QPixmap KSSvgIcon::pixmap(const QString& svg, const QColor& color, double size, qreal devicePixelRatio)
{
    // The key holds the colour with alpha in hex, the size, the ratio and then the whole SVG text,
    // so two different texts never share an entry.
    const QString key
        = QStringLiteral("ks_svg_icon:%1:%2:%3:").arg(color.rgba(), 8, 16).arg(size).arg(devicePixelRatio) + svg;
    QPixmap result;
    // The cache may drop entries; on a miss the icon is simply rendered again.
    if (QPixmapCache::find(key, &result))
        return result;
    result = QPixmap::fromImage(render(svg, color, size, devicePixelRatio));
    QPixmapCache::insert(key, result);
    return result;
}

void KSSvgIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double size = effectiveSize();
    // Drawn at the widget's corner; the fixed size policy makes the widget as large as the
    // picture.
    painter.drawPixmap(QPointF(0, 0), pixmap(m_svg.svg(), effectiveColor(), size, devicePixelRatioF()));
}

bool KSSvgIcon::event(QEvent* event)
{
    // refreshAfter receives the base handling and refresh; KSRefreshOn::theme decides which events
    // lead to the refresh.
    return refreshAfter(
        event, KSRefreshOn::theme, [&] { return QWidget::event(event); }, [this] { refresh(); });
}

} // namespace ks
