/*
 * Runs a consumer's dependency step either at once or on its view's first Polish event. It also
 * keeps the listener connections so that the next dependency step can drop them.
 */
#include "pkg_state_management/detail/consumer_base.h"

#include "pkg_state_management/change_notifier.h"

#include <QEvent>
#include <QWidget>

namespace ks::detail
{

ConsumerBase::ConsumerBase(QObject* view)
    : QObject(view)
{
    Q_ASSERT(view);
}

void ConsumerBase::start()
{
    auto* widget = qobject_cast<QWidget*>(view());
    // An unpolished widget defers the step to its Polish event; a non-widget or an already
    // polished widget runs it now.
    if (widget && !widget->testAttribute(Qt::WA_WState_Polished))
        widget->installEventFilter(this);
    else
        dependencyStep();
}

bool ConsumerBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::Polish) {
        // Removed before the step runs, so the step runs once even if Polish comes again.
        watched->removeEventFilter(this);
        dependencyStep();
    }
    // Returning false lets the view handle the event as usual.
    return false;
}

void ConsumerBase::listenTo(ChangeNotifier* notifier)
{
    if (notifier)
        m_connections.push_back(notifier->addListener(this, [this] { changeStep(); }));
}

void ConsumerBase::stopListening()
{
    for (const auto& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
}

} // namespace ks::detail
