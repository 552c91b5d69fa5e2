#include "pkg_widgets/decorations/ks_box_decoration.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

namespace ks
{

namespace
{

// The blur of a shadow is a Gaussian whose sigma follows from the blur radius.
double sigmaOf(double blurRadius)
{
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}

QPainterPath roundedPath(const QRectF& box, const std::optional<KSBorderRadius>& radius)
{
    QPainterPath path;
    if (!radius || *radius == KSBorderRadius{}) {
        path.addRect(box);
        return path;
    }
    const double limit = std::min(box.width(), box.height()) / 2;
    const double tl = std::clamp(radius->topLeft, 0.0, limit);
    const double tr = std::clamp(radius->topRight, 0.0, limit);
    const double bl = std::clamp(radius->bottomLeft, 0.0, limit);
    const double br = std::clamp(radius->bottomRight, 0.0, limit);
    path.moveTo(box.left() + tl, box.top());
    path.lineTo(box.right() - tr, box.top());
    if (tr > 0)
        path.arcTo(QRectF(box.right() - 2 * tr, box.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(box.right(), box.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(box.right() - 2 * br, box.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(box.left() + bl, box.bottom());
    if (bl > 0)
        path.arcTo(QRectF(box.left(), box.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(box.left(), box.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(box.left(), box.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

std::optional<KSBorderRadius> grown(const std::optional<KSBorderRadius>& radius, double by)
{
    if (!radius)
        return radius;
    auto grow = [by](double r) { return r > 0 ? std::max(0.0, r + by) : 0.0; };
    return KSBorderRadius{grow(radius->topLeft), grow(radius->topRight), grow(radius->bottomLeft),
                          grow(radius->bottomRight)};
}

// One pass of a running-sum box blur over the alpha channel, along rows or columns.
void boxBlur(std::vector<float>& alpha, int width, int height, int radius, bool rows)
{
    if (radius <= 0)
        return;
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    std::vector<float> line(length);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& { return rows ? alpha[l * width + i] : alpha[i * width + l]; };
        for (int i = 0; i < length; ++i)
            line[i] = at(i);
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[i] : 0;
        const float scale = 1.0f / static_cast<float>(2 * radius + 1);
        for (int i = 0; i < length; ++i) {
            at(i) = sum * scale;
            const int out = i - radius;
            const int in = i + radius + 1;
            sum += (in < length ? line[in] : 0) - (out >= 0 ? line[out] : 0);
        }
    }
}

// The shadow as an image covering the blurred shape, placed at its returned top left.
QImage shadowImage(const QPainterPath& shape, const QColor& color, double sigma, QPointF* topLeft)
{
    const double reach = std::ceil(3 * sigma);
    const QRectF area = shape.boundingRect().adjusted(-reach, -reach, reach, reach);
    const int width = static_cast<int>(std::ceil(area.width()));
    const int height = static_cast<int>(std::ceil(area.height()));
    *topLeft = area.topLeft();
    QImage mask(width, height, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-area.topLeft());
        painter.fillPath(shape, Qt::black);
    }
    std::vector<float> alpha(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < width; ++x)
            alpha[y * width + x] = line[x] / 255.0f;
    }
    // Three box blurs come close to a Gaussian of the same sigma.
    const int radius = static_cast<int>(std::round((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(alpha, width, height, radius, true);
        boxBlur(alpha, width, height, radius, false);
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double a = std::clamp(alpha[y * width + x], 0.0f, 1.0f) * color.alphaF();
            line[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), static_cast<int>(a * 255 + 0.5)));
        }
    }
    return image;
}

} // namespace

QMarginsF KSBoxDecoration::shadowOutsets() const
{
    QMarginsF outsets;
    for (const KSBoxShadow& shadow : boxShadow) {
        const double reach = shadow.spreadRadius + std::ceil(3 * sigmaOf(shadow.blurRadius));
        outsets.setLeft(std::max(outsets.left(), reach - shadow.offset.x()));
        outsets.setRight(std::max(outsets.right(), reach + shadow.offset.x()));
        outsets.setTop(std::max(outsets.top(), reach - shadow.offset.y()));
        outsets.setBottom(std::max(outsets.bottom(), reach + shadow.offset.y()));
    }
    return outsets;
}

void KSBoxDecoration::paint(QPainter& painter, const QRectF& box) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const KSBoxShadow& shadow : boxShadow) {
        const QRectF shape
            = box.adjusted(-shadow.spreadRadius, -shadow.spreadRadius, shadow.spreadRadius, shadow.spreadRadius)
                  .translated(shadow.offset);
        const QPainterPath path = roundedPath(shape, grown(borderRadius, shadow.spreadRadius));
        const double sigma = sigmaOf(shadow.blurRadius);
        if (sigma <= 0) {
            painter.fillPath(path, shadow.color);
            continue;
        }
        const QString key = QStringLiteral("ks_box_shadow:%1x%2:%3:%4:%5:%6:%7:%8")
                                .arg(shape.width())
                                .arg(shape.height())
                                .arg(shadow.color.rgba(), 8, 16)
                                .arg(sigma)
                                .arg(borderRadius ? borderRadius->topLeft : -1)
                                .arg(borderRadius ? borderRadius->topRight : -1)
                                .arg(borderRadius ? borderRadius->bottomLeft : -1)
                                .arg(borderRadius ? borderRadius->bottomRight : -1);
        QPixmap picture;
        QPointF topLeft;
        const QPainterPath local = path.translated(-shape.topLeft());
        if (!QPixmapCache::find(key, &picture)) {
            picture = QPixmap::fromImage(shadowImage(local, shadow.color, sigma, &topLeft));
            QPixmapCache::insert(key, picture);
        }
        const double reach = std::ceil(3 * sigma);
        painter.drawPixmap(shape.topLeft() - QPointF(reach, reach), picture);
    }
    const QPainterPath outline = roundedPath(box, borderRadius);
    if (color)
        painter.fillPath(outline, *color);
    if (border && border->width > 0 && border->color.alpha() > 0) {
        // The line lies inside the box: its centre runs half its width in from the edge.
        const double half = border->width / 2;
        const QPainterPath line = roundedPath(box.adjusted(half, half, -half, -half), grown(borderRadius, -half));
        painter.strokePath(line, QPen(border->color, border->width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    }
    painter.restore();
}

} // namespace ks
