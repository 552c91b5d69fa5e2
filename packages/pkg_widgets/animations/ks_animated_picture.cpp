/*
 * Drives a picture's repaints from a clock: a timer updates the picture each frame and each paint
 * draws the clock's time, a base plus the time elapsed since it was last started or set.
 */
#include "pkg_widgets/animations/ks_animated_picture.h"

#include <QPainter>

namespace ks
{

KSAnimationClock::KSAnimationClock(QWidget* picture, std::chrono::milliseconds frame)
    : QObject(picture)
    , m_picture(picture)
{
    m_ticks.setInterval(frame);
    // Ticks only schedule a repaint; the drawn time comes from the elapsed timer, so late ticks
    // skip frames rather than slow the picture.
    connect(&m_ticks, &QTimer::timeout, m_picture, qOverload<>(&QWidget::update));
}

void KSAnimationClock::start()
{
    m_base = 0;
    m_since.start();
    m_ticks.start();
}

void KSAnimationClock::stop()
{
    // Taken before the timer stops, while currentTime still adds the elapsed time.
    m_base = currentTime();
    m_ticks.stop();
}

int KSAnimationClock::currentTime() const
{
    return isRunning() ? m_base + static_cast<int>(m_since.elapsed()) : m_base;
}

void KSAnimationClock::setCurrentTime(int ms)
{
    m_base = ms;
    m_since.start();
    m_picture->update();
}

KSAnimatedPicture::KSAnimatedPicture(QWidget* parent, std::chrono::milliseconds frame)
    : QWidget(parent)
    , m_clock(new KSAnimationClock(this, frame))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void KSAnimatedPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintFrame(painter, m_clock->currentTime());
}

void KSAnimatedPicture::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_clock->isRunning())
        m_clock->start();
}

void KSAnimatedPicture::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_clock->stop();
}

} // namespace ks
