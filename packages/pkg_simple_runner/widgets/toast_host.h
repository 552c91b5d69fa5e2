#pragma once

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>

class QVariantAnimation;

namespace ks
{

// A layer over the application's view that shows one short notice (a toast) at a time above
// everything, at the top centre. A toast takes no input: clicks go through to the view below.
class ToastHost : public QWidget
{
    Q_OBJECT

public:
    // Draws the toast for the entry animation's progress t (0 to 1) at its place.
    using AnimationBuilder = std::function<void(QWidget* toast, double t, QPoint place)>;

    explicit ToastHost(QWidget* child = nullptr, QWidget* parent = nullptr);

    // The wrapped view, filling the host; a new one replaces (and deletes) the old.
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }

    // The nearest host at `context` or above it, or null.
    static ToastHost* of(const QObject* context);

    // Dismisses the toast that is showing, then shows `toast` (the host takes it) for `duration`,
    // coming in with `animation` over `animationDuration`.
    void showToastWidget(QWidget* toast,
                         std::chrono::milliseconds duration,
                         AnimationBuilder animation,
                         std::chrono::milliseconds animationDuration);
    void dismissAll();

    // The toast that is showing, or null.
    QWidget* toast() const { return m_toast; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint place() const;

    QWidget* m_child = nullptr;
    QPointer<QWidget> m_toast;
    QPointer<QVariantAnimation> m_animation;
    AnimationBuilder m_builder;
    double m_progress = 1.0;
};

} // namespace ks
