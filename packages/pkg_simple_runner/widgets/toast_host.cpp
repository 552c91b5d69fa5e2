/*
 * Wraps a view in a zero-margin layout that fills the host and shows at most one toast as a free
 * child above it. showToastWidget dismisses any current toast and runs an entry animation. On each
 * tick, and on every resize, the builder gets the progress and the top-centre place. A timer
 * dismisses the toast later, and setting a new child raises the toast again so it stays on top.
 */
#include "pkg_simple_runner/widgets/toast_host.h"

#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace ks
{

ToastHost::ToastHost(QWidget* child, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        setChild(child);
}

void ToastHost::setChild(QWidget* child)
{
    if (m_child == child)
        return;
    if (m_child) {
        layout()->removeWidget(m_child);
        m_child->hide();
        m_child->deleteLater();
    }
    m_child = child;
    if (m_child)
        layout()->addWidget(m_child);
    if (m_toast)
        m_toast->raise();
}

// Walks up the parent chain, so any widget inside a host can find it.
ToastHost* ToastHost::of(const QObject* context)
{
    for (const QObject* object = context; object; object = object->parent()) {
        if (auto* host = qobject_cast<ToastHost*>(const_cast<QObject*>(object)))
            return host;
    }
    return nullptr;
}

void ToastHost::showToastWidget(QWidget* toast,
                                std::chrono::milliseconds duration,
                                AnimationBuilder animation,
                                std::chrono::milliseconds animationDuration)
{
    dismissAll();
    m_toast = toast;
    m_builder = std::move(animation);
    toast->setParent(this);
    toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    toast->adjustSize();
    toast->show();
    toast->raise();

    m_progress = 0.0;
    // Parented to the toast, so the animation goes with it when the toast is deleted. The progress
    // is stored so a resize redraws at the same point.
    auto* entry = new QVariantAnimation(toast);
    entry->setStartValue(0.0);
    entry->setEndValue(1.0);
    entry->setDuration(static_cast<int>(animationDuration.count()));
    connect(entry, &QVariantAnimation::valueChanged, toast, [this](const QVariant& value) {
        m_progress = value.toDouble();
        if (m_toast && m_builder)
            m_builder(m_toast, m_progress, place());
    });
    m_animation = entry;
    if (m_builder)
        m_builder(toast, 0.0, place());
    entry->start(QAbstractAnimation::DeleteWhenStopped);

    QPointer<QWidget> shown = toast;
    // The toast must still be the one showing: if a later toast replaced it, this earlier timer
    // must not dismiss the new one.
    QTimer::singleShot(duration, toast, [this, shown] {
        if (shown && shown == m_toast)
            dismissAll();
    });
}

void ToastHost::dismissAll()
{
    if (!m_toast)
        return;
    QWidget* toast = m_toast;
    // Cleared before hiding so toast() reports null at once. deleteLater is used because
    // dismissAll can run from the toast's own timer callback.
    m_toast = nullptr;
    toast->hide();
    toast->deleteLater();
}

QPoint ToastHost::place() const
{
    if (!m_toast)
        return {};
    // Centred horizontally at the top: a 100-wide toast in a 400-wide host sits at (150, 0).
    return {(width() - m_toast->width()) / 2, 0};
}

void ToastHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_toast && m_builder)
        m_builder(m_toast, m_progress, place());
}

} // namespace ks
