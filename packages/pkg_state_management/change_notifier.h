#pragma once

#include <QObject>

#include <functional>

namespace ks
{

// A model that tells its listeners when it changed. This base tells them at once, inside
// notifyListeners(); KSChangeNotifier defers that to a microtask.
//
// Listeners are connections to changed(): Qt drops a listener with its context object. A listener
// added with addListener() is isolated: when it throws, the failure goes to ks::reportUncaught and
// the other listeners are still told.
class ChangeNotifier : public QObject
{
    Q_OBJECT

public:
    explicit ChangeNotifier(QObject* parent = nullptr);

    // Calls `listener` on every notification while `context` lives.
    QMetaObject::Connection addListener(const QObject* context, std::function<void()> listener);
    void removeListener(const QMetaObject::Connection& connection);

    virtual void notifyListeners();

    // Drops every listener; a disposed notifier tells nobody any more.
    virtual void dispose();

signals:
    void changed();
};

} // namespace ks
