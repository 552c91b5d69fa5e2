#include "pkg_widgets/animations/ks_animated_picture.h"

#include <QPainter>

namespace ks
{

KSAnimationClock::KSAnimationClock(QWidget* picture)
    : QAbstractAnimation(picture)
    , m_picture(picture)
{ }

void KSAnimationClock::updateCurrentTime(int)
{
    m_picture->update();
}

KSAnimatedPicture::KSAnimatedPicture(QWidget* parent)
    : QWidget(parent)
    , m_clock(new KSAnimationClock(this))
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
    if (m_clock->state() != QAbstractAnimation::Running)
        m_clock->start();
}

void KSAnimatedPicture::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_clock->stop();
}

} // namespace ks
