/*
 * Wraps one child and keeps Qt's tab order over its subtree matching the order its widgets are
 * laid out. Every widget added at any depth gets this group as an event filter. So each
 * ChildAdded, like Polish or a parent change on the group itself, schedules one deferred pass.
 * That pass collects the tab-focusable widgets in layout order and chains them with setTabOrder.
 * moveFocusAmong separately cycles focus through a given list.
 */
#include "pkg_widgets/focus/ks_focus_group.h"

#include "ks_platform/uncaught.h"

#include <QApplication>
#include <QChildEvent>
#include <QLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace ks
{

namespace
{

// Descends into nested layouts, so widgets of a sub-layout take their place where that layout
// sits.
void layoutWidgets(const QLayout* layout, QList<QWidget*>& into)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget())
            into << widget;
        else if (const QLayout* nested = item->layout())
            layoutWidgets(nested, into);
    }
}

// The children of a widget in the order they are shown: as its layout places them, then those the
// layout does not hold, in the order they were added.
QList<QWidget*> orderedChildren(const QWidget* widget)
{
    QList<QWidget*> ordered;
    if (const QLayout* layout = widget->layout())
        layoutWidgets(layout, ordered);
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child != nullptr && !ordered.contains(child))
            ordered << child;
    }
    return ordered;
}

void collect(const QWidget* widget, QList<QWidget*>& into)
{
    for (QWidget* child : orderedChildren(widget)) {
        // Skips separate windows, and any widget a layout holds whose parent is another widget.
        if (child->isWindow() || child->parentWidget() != widget)
            continue;
        // A widget is listed before its descendants, and is descended into even when it takes no
        // tab focus itself.
        if ((child->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            into << child;
        collect(child, into);
    }
}

// Every widget of the subtree reports the children it gets.
void watch(QWidget* widget, QObject* filter)
{
    widget->installEventFilter(filter);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

} // namespace

KSFocusGroup::KSFocusGroup(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_child != nullptr)
        layout->addWidget(m_child);
}

QList<QWidget*> KSFocusGroup::focusOrder() const
{
    return focusOrderOf(this);
}

QList<QWidget*> KSFocusGroup::focusOrderOf(const QWidget* root)
{
    QList<QWidget*> widgets;
    collect(root, widgets);
    return widgets;
}

bool KSFocusGroup::moveFocusAmong(const QList<QWidget*>& widgets, bool next)
{
    QList<QWidget*> stops;
    for (QWidget* widget : widgets) {
        // Visibility, enablement and focus proxies are checked now, at the time of the call,
        // rather than when the list was built.
        if (widget->isVisible() && widget->isEnabled() && !widget->focusProxy()
            && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            stops << widget;
    }
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    // Returns false when focus is not on one of the stops or there are fewer than two.
    if (at < 0 || stops.size() < 2)
        return false;
    // Moves with wrap-around. With 3 stops and focus at index 2, next gives (2+1)%3 = 0, and going
    // back from 0 gives (0+2)%3 = 2.
    stops.at((at + (next ? 1 : stops.size() - 1)) % stops.size())
        ->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void KSFocusGroup::applyFocusOrder()
{
    // Cleared so that the next change schedules a fresh pass.
    m_scheduled = false;
    const QList<QWidget*> widgets = focusOrder();
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

void KSFocusGroup::scheduleFocusOrder()
{
    // Any number of changes before the timer fires collapse into a single pass.
    if (m_scheduled)
        return;
    m_scheduled = true;
    // After the current change is complete: a child being added is not yet fully built.
    QTimer::singleShot(0, this, guarded([this] { applyFocusOrder(); }));
}

bool KSFocusGroup::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::ParentChange:
        scheduleFocusOrder();
        break;
    case QEvent::ChildAdded:
        // The new widget and everything already under it get the filter, so later additions deep
        // inside it are reported too.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            watch(child, this);
        scheduleFocusOrder();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool KSFocusGroup::eventFilter(QObject* watched, QEvent* event)
{
    // Widgets added deeper in the subtree change the order too.
    if (event->type() == QEvent::ChildAdded) {
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            watch(child, this);
        scheduleFocusOrder();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ks
