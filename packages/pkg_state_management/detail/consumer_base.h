#pragma once

#include <QObject>

#include <vector>

namespace ks
{
class ChangeNotifier;
}

namespace ks::detail
{

// The untyped part of KSConsumer and KSSelector: a child object of the view that runs the
// dependency step (read the models, listen to them, refresh once) when the view is first
// polished, and the change step whenever one of the models notifies.
class ConsumerBase : public QObject
{
    Q_OBJECT

public:
    // The view whose refresh this object drives; lookups start there.
    QObject* view() const { return parent(); }

protected:
    explicit ConsumerBase(QObject* view);

    // Called at the end of the subclass constructor: runs the dependency step when the view is
    // first polished, or at once when the view is not a widget or is polished already (then a
    // missing provider fails the constructor).
    void start();

    virtual void dependencyStep() = 0;
    virtual void changeStep() = 0;

    // Listens to `notifier` (nothing happens for null) until stopListening() or this object's end.
    void listenTo(ChangeNotifier* notifier);
    void stopListening();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace ks::detail
