#include "pkg_widgets/animations/ks_circular_progress_indicator.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace ks
{

namespace
{

// The arc's head and tail each run once per path period; the whole spinner turns once per rotation
// period. The two periods are not multiples of each other, so the picture does not repeat soon.
constexpr int kPathPeriodMs = 1333;
constexpr int kRotationPeriodMs = 2222;
constexpr double kMinimumSweep = 0.001;

double phase(int elapsedMs, int periodMs)
{
    return static_cast<double>(elapsedMs % periodMs) / periodMs;
}

// Material's fast-out-slow-in curve over [begin, end] of t, 0 before and 1 after.
double interval(double t, double begin, double end)
{
    static const QEasingCurve fastOutSlowIn = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
        return curve;
    }();
    const double local = std::clamp((t - begin) / (end - begin), 0.0, 1.0);
    return fastOutSlowIn.valueForProgress(local);
}

} // namespace

KSCircularProgressIndicator::KSCircularProgressIndicator(Options options, QWidget* parent)
    : KSAnimatedPicture(parent)
    , m_options(std::move(options))
{
    const int side = static_cast<int>(std::lround(m_options.size));
    setFixedSize(side, side);
}

QSize KSCircularProgressIndicator::sizeHint() const
{
    const int side = static_cast<int>(std::lround(m_options.size));
    return {side, side};
}

KSCircularProgressIndicator::Arc KSCircularProgressIndicator::arcAt(int elapsedMs)
{
    const int ms = std::max(elapsedMs, 0);
    const double path = phase(ms, kPathPeriodMs);
    const double head = interval(path, 0.0, 0.5);
    const double tail = interval(path, 0.5, 1.0);
    const double rotation = phase(ms, kRotationPeriodMs);
    const double start = tail * 270.0 + rotation * 360.0 + path * 90.0;
    const double sweep = std::max(head * 270.0 - tail * 270.0, kMinimumSweep);
    return {std::fmod(start, 360.0), sweep};
}

void KSCircularProgressIndicator::paintFrame(QPainter& painter, int elapsedMs)
{
    const Arc arc = arcAt(elapsedMs);
    const double inset = m_options.strokeWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPen pen(m_options.color, m_options.strokeWidth);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    // Qt counts angles in 1/16 degree, anticlockwise from three o'clock.
    const double qtStart = 90.0 - arc.start;
    painter.drawArc(box, static_cast<int>(std::lround(qtStart * 16)), static_cast<int>(std::lround(-arc.sweep * 16)));
}

} // namespace ks
