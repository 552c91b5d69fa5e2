#include "pkg_widgets/decorations/ks_box_decoration.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <qdrawutil.h>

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

// One pass of a running-sum box blur along each of the `lines` rows of `length` values in `values`,
// through `line`, a buffer of `length` values.
void boxBlurRows(float* values, int lines, int length, int radius, float* line)
{
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        float* row = values + static_cast<std::size_t>(l) * length;
        std::copy(row, row + length, line);
        float sum = 0;
        for (int i = 0; i <= std::min(radius, length - 1); ++i)
            sum += line[i];
        for (int i = 0; i < length; ++i) {
            row[i] = sum * scale;
            const int out = i - radius;
            const int in = i + radius + 1;
            sum += (in < length ? line[in] : 0) - (out >= 0 ? line[out] : 0);
        }
    }
}

void transpose(const std::vector<float>& from, int width, int height, std::vector<float>& to)
{
    to.resize(from.size());
    for (int y = 0; y < height; ++y) {
        const float* row = from.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            to[static_cast<std::size_t>(x) * height + y] = row[x];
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
    // Three box blurs each way come close to a Gaussian of the same sigma. The blurs along rows and
    // along columns do not depend on each other's order, so the columns are blurred as the rows of
    // the transposed image, in one sweep through memory.
    const int radius = static_cast<int>(std::round((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    if (radius > 0) {
        std::vector<float> line(static_cast<std::size_t>(std::max(width, height)));
        std::vector<float> columns;
        for (int pass = 0; pass < 3; ++pass)
            boxBlurRows(alpha.data(), height, width, radius, line.data());
        transpose(alpha, width, height, columns);
        for (int pass = 0; pass < 3; ++pass)
            boxBlurRows(columns.data(), width, height, radius, line.data());
        transpose(columns, height, width, alpha);
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const int red = color.red();
    const int green = color.green();
    const int blue = color.blue();
    const double opacity = color.alphaF();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double a = std::clamp(alpha[y * width + x], 0.0f, 1.0f) * opacity;
            line[x] = qPremultiply(qRgba(red, green, blue, static_cast<int>(a * 255 + 0.5)));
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
        // Along the straight sides a shadow does not change: it is blurred for a shape just large
        // enough for its corners and its blur, and the middle row and column of that picture are
        // stretched over the rest. The blur reaches no further than `reach`, so the picture is the
        // same as one blurred at full size.
        const double reach = std::ceil(3 * sigma);
        const std::optional<KSBorderRadius> corners = grown(borderRadius, shadow.spreadRadius);
        const double corner = corners
            ? std::max({corners->topLeft, corners->topRight, corners->bottomLeft, corners->bottomRight})
            : 0.0;
        const int margin = static_cast<int>(std::ceil(corner + 2 * reach)) + 1;
        const double least = 2 * margin + 1 - 2 * reach;
        const QSizeF piece(std::min(shape.width(), least), std::min(shape.height(), least));
        const QString key = QStringLiteral("ks_box_shadow:%1x%2:%3:%4:%5:%6:%7:%8")
                                .arg(piece.width())
                                .arg(piece.height())
                                .arg(shadow.color.rgba(), 8, 16)
                                .arg(sigma)
                                .arg(corners ? corners->topLeft : -1)
                                .arg(corners ? corners->topRight : -1)
                                .arg(corners ? corners->bottomLeft : -1)
                                .arg(corners ? corners->bottomRight : -1);
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            QPointF topLeft;
            const QPainterPath local = roundedPath(QRectF(QPointF(0, 0), piece), corners);
            picture = QPixmap::fromImage(shadowImage(local, shadow.color, sigma, &topLeft));
            QPixmapCache::insert(key, picture);
        }
        const QPointF at = shape.topLeft() - QPointF(reach, reach);
        const QSize whole(static_cast<int>(std::ceil(shape.width() + 2 * reach)),
                          static_cast<int>(std::ceil(shape.height() + 2 * reach)));
        if (whole == picture.size()) {
            painter.drawPixmap(at, picture);
            continue;
        }
        const int marginX = whole.width() > picture.width() ? margin : 0;
        const int marginY = whole.height() > picture.height() ? margin : 0;
        painter.save();
        painter.translate(at);
        qDrawBorderPixmap(&painter, QRect(QPoint(0, 0), whole), QMargins(marginX, marginY, marginX, marginY), picture);
        painter.restore();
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
