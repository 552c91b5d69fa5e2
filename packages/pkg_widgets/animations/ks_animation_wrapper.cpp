/*
 * Plays a one-time appear animation on a wrapped child: the wrapper's animation feeds each eased
 * value to setProgress, which stores it and forwards it to a graphics effect that draws the child
 * faded, scaled and lowered. The animation starts on the first show only, and once it finishes the
 * effect is removed from the child.
 */
#include "pkg_widgets/animations/ks_animation_wrapper.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace ks
{

// Draws the child's picture faded, scaled around its centre and moved down while the child comes
// in. Removed once the animation has played, so the child then paints as any other widget.
class KSAppearEffect : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setProgress(double progress)
    {
        m_progress = progress;
        update();
    }

protected:
    void draw(QPainter* painter) override
    {
        // At 0 the child is invisible, so nothing is drawn; this also covers the time before the
        // first value arrives.
        if (m_progress <= 0)
            return;
        QPoint offset;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (picture.isNull())
            return;
        const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
        const QPointF centre = source.center();
        painter->save();
        painter->setOpacity(painter->opacity() * m_progress);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // The transforms apply to the drawing in reverse order: the pixmap is scaled about its
        // centre, then moved down by the remaining rise, e.g. 75 at progress 0.5.
        painter->translate(0, (1.0 - m_progress) * KSAnimationWrapper::kRise);
        painter->translate(centre);
        painter->scale(m_progress, m_progress);
        painter->translate(-centre);
        painter->drawPixmap(offset, picture);
        painter->restore();
    }

private:
    double m_progress = 0;
};

KSAnimationWrapper::KSAnimationWrapper(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_animation(new QVariantAnimation(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_child) {
        layout->addWidget(m_child);
        // The effect is parented to the child; m_effect is a QPointer because Qt deletes an effect
        // when the child's effect is replaced or the child is destroyed.
        m_effect = new KSAppearEffect(m_child);
        m_child->setGraphicsEffect(m_effect);
    }
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kDurationMs);
    m_animation->setEasingCurve(easeCurve());
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setProgress(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        // Forces the end state in case the last valueChanged did not deliver exactly 1.
        setProgress(1.0);
        // Played: from now on the child paints itself directly.
        if (m_child && m_effect && m_child->graphicsEffect() == m_effect)
            m_child->setGraphicsEffect(nullptr);
    });
}

QEasingCurve KSAnimationWrapper::easeCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

void KSAnimationWrapper::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_animation->start();
}

void KSAnimationWrapper::setProgress(double progress)
{
    m_progress = progress;
    if (m_effect)
        m_effect->setProgress(progress);
}

} // namespace ks
