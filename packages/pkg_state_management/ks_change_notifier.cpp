/*
 * Defers each notification to a microtask and checks a disposed flag both when posting and when
 * running.
 */
#include "pkg_state_management/ks_change_notifier.h"

#include "ks_platform/microtasks.h"

#include <QPointer>

namespace ks
{

KSChangeNotifier::KSChangeNotifier(QObject* parent)
    : ChangeNotifier(parent)
{ }

void KSChangeNotifier::notifyListeners()
{
    if (m_disposed)
        return;
    // The QPointer and the flag recheck turn a posted notification into a no-op if the notifier
    // was deleted or disposed before it ran.
    Microtasks::post([self = QPointer<KSChangeNotifier>(this)] {
        if (self && !self->m_disposed)
            self->ChangeNotifier::notifyListeners();
    });
}

void KSChangeNotifier::dispose()
{
    m_disposed = true;
    ChangeNotifier::dispose();
}

} // namespace ks
