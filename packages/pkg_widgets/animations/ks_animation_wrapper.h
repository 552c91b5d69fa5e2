#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace ks
{

class KSAppearEffect;

// Lets its child come in when it is first shown: fading in, growing from nothing around its centre
// and rising from 150 below its place, all together, over 500 ms on the ease curve, once. The
// animation is Qt's (animation()), so tests set its time instead of waiting.
class KSAnimationWrapper : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDurationMs = 500;
    static constexpr double kRise = 150;

    explicit KSAnimationWrapper(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    QVariantAnimation* animation() const { return m_animation; }

    // The eased share of the animation done: 0 before the first show, 1 once it has played.
    double progress() const { return m_progress; }
    double opacity() const { return m_progress; }
    double scale() const { return m_progress; }
    // How far below its place the child is drawn.
    double offset() const { return (1.0 - m_progress) * kRise; }

    // The toolkit's ease curve: a cubic from (0.25, 0.1) to (0.25, 1.0).
    static QEasingCurve easeCurve();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setProgress(double progress);

    QWidget* m_child;
    QVariantAnimation* m_animation;
    QPointer<KSAppearEffect> m_effect;
    double m_progress = 0;
    bool m_started = false;
};

} // namespace ks
