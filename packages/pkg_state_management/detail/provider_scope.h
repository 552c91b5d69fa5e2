#pragma once

#include <QObject>

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace ks
{
class ChangeNotifier;
}

namespace ks::detail
{

struct ProvidedValue
{
    std::type_index type;
    std::string typeName;
    std::shared_ptr<void> value;
    ChangeNotifier* notifier = nullptr; // the value itself when it is a change notifier
    bool dispose = false;
};

// The values provided on one host object, in the order they were placed. It is a child of the
// host and so goes with it; on its destruction it disposes, newest first, the change notifiers
// it was asked to dispose (a failing dispose is logged and the others still run).
// User-interface thread only.
class ProviderScope : public QObject
{
public:
    static void provide(QObject* host, ProvidedValue value);

    // The nearest value of exactly `type` seen from `context`: the newest on `context` itself,
    // then on each parent in turn; null when there is none.
    static std::shared_ptr<void> lookup(const QObject* context, std::type_index type);

    ~ProviderScope() override;

private:
    explicit ProviderScope(QObject* host);

    QObject* m_host;
    std::vector<ProvidedValue> m_values;
};

// The value as a change notifier, or null; decided by the value's dynamic type.
template <class T>
ChangeNotifier* asChangeNotifier(T* value)
{
    if constexpr (std::is_base_of_v<ChangeNotifier, T>)
        return value;
    else if constexpr (std::is_polymorphic_v<T>)
        return dynamic_cast<ChangeNotifier*>(value);
    else
        return nullptr;
}

} // namespace ks::detail
