#include "pkg_widgets/animations/ks_processing_animation.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace ks
{

namespace
{

// A gear of `teeth` teeth around the origin, with a hole in its middle.
QPainterPath gearPath(int teeth, double outer, double inner, double hole)
{
    QPainterPath path;
    const double step = 2 * std::numbers::pi / teeth;
    // Each tooth: rise, top, fall, root; the top is a little narrower than the root.
    for (int i = 0; i < teeth; ++i) {
        const double a = i * step;
        const QPointF points[] = {
            {inner * std::cos(a), inner * std::sin(a)},
            {outer * std::cos(a + step * 0.15), outer * std::sin(a + step * 0.15)},
            {outer * std::cos(a + step * 0.45), outer * std::sin(a + step * 0.45)},
            {inner * std::cos(a + step * 0.6), inner * std::sin(a + step * 0.6)},
        };
        for (int p = 0; p < 4; ++p) {
            if (i == 0 && p == 0)
                path.moveTo(points[p]);
            else
                path.lineTo(points[p]);
        }
        path.arcTo(QRectF(-inner, -inner, 2 * inner, 2 * inner), -(a + step * 0.6) * 180 / std::numbers::pi,
                   -step * 0.4 * 180 / std::numbers::pi);
    }
    path.closeSubpath();
    path.addEllipse(QPointF(0, 0), hole, hole);
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

} // namespace

KSProcessingAnimation::KSProcessingAnimation(QWidget* parent)
    : KSAnimatedPicture(parent, kFrame)
{
    setFixedSize(kSize, kSize);
}

void KSProcessingAnimation::paintFrame(QPainter& painter, int elapsedMs)
{
    // The picture repeats each time the gears have moved on by a tooth: its few frames are drawn
    // once (again when the screen's pixel ratio changes) and then copied.
    const qreal ratio = devicePixelRatioF();
    if (m_frames.empty() || m_frames.front().devicePixelRatio() != ratio) {
        m_frames.clear();
        for (int frame = 0; frame < kRepeatMs / kFrame.count(); ++frame) {
            QPixmap picture(QSize(kSize, kSize) * ratio);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            QPainter gears(&picture);
            gears.setRenderHint(QPainter::Antialiasing);
            paintGears(gears, frame * static_cast<int>(kFrame.count()));
            gears.end();
            m_frames.push_back(std::move(picture));
        }
    }
    painter.drawPixmap(0, 0, m_frames[elapsedMs % kRepeatMs / kFrame.count()]);
}

void KSProcessingAnimation::paintGears(QPainter& painter, int elapsedMs)
{
    static const QPainterPath large = gearPath(10, 30, 23, 8);
    static const QPainterPath small = gearPath(6, 19, 13, 5);
    const double turn = static_cast<double>(elapsedMs % kTurnMs) / kTurnMs * 360.0;
    painter.setPen(Qt::NoPen);

    // The small gear turns the other way, faster by the ratio of the teeth, so the two mesh.
    painter.save();
    painter.translate(37, 58);
    painter.rotate(turn);
    painter.setBrush(QColor::fromRgba(0xFF607D8B));
    painter.drawPath(large);
    painter.restore();

    painter.save();
    painter.translate(74, 30);
    painter.rotate(-turn * 10.0 / 6.0 + 18);
    painter.setBrush(QColor::fromRgba(0xFF90A4AE));
    painter.drawPath(small);
    painter.restore();
}

} // namespace ks
