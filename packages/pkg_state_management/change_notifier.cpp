/*
 * Implements ChangeNotifier on a Qt signal: listeners are connections to changed(), notifying
 * emits it, and disposing cuts every connection.
 */
#include "pkg_state_management/change_notifier.h"

#include "ks_platform/uncaught.h"

namespace ks
{

ChangeNotifier::ChangeNotifier(QObject* parent)
    : QObject(parent)
{ }

QMetaObject::Connection ChangeNotifier::addListener(const QObject* context, std::function<void()> listener)
{
    // A throwing listener is reported rather than escaping the emission, so the listeners after it
    // are still called.
    return connect(this, &ChangeNotifier::changed, context, [listener = std::move(listener)] {
        try {
            listener();
        } catch (...) {
            reportUncaught(std::current_exception());
        }
    });
}

void ChangeNotifier::removeListener(const QMetaObject::Connection& connection)
{
    disconnect(connection);
}

void ChangeNotifier::notifyListeners()
{
    emit changed();
}

void ChangeNotifier::dispose()
{
    // Also cuts receivers that were connected without addListener().
    disconnect(this, &ChangeNotifier::changed, nullptr, nullptr);
}

} // namespace ks
