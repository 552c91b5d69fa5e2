#pragma once

#include "pkg_state_management/detail/provider_scope.h"

#include "ks_platform/exception.h"
#include "ks_platform/type_name.h"

#include <functional>
#include <memory>

namespace ks
{

// One provider, of any type: what KSMultiProvider takes a list of.
class KSProviderBase
{
public:
    // Creates the value now and places it on `host`, for `host` and every object under it.
    void attachTo(QObject* host) const { m_attach(host); }

protected:
    explicit KSProviderBase(std::function<void(QObject*)> attach)
        : m_attach(std::move(attach))
    { }

private:
    std::function<void(QObject*)> m_attach;
};

// Places a value of exactly the type T on a host widget (or any QObject), so that the views under
// it find it with KSProvider<T>::maybeOf or read<T>. `create` runs once, when the provider is
// attached, with the host as its context: it can read the providers already above and on the
// host. With `dispose` on, a value that is a change notifier is disposed when the host is
// destroyed; values handed in from elsewhere are provided with `dispose` off.
//
//     KSProvider<BusyProvider>([](QObject*) { return std::make_shared<BusyProvider>(); }, true)
//         .attachTo(page);
template <class T>
class KSProvider : public KSProviderBase
{
public:
    using Create = std::function<std::shared_ptr<T>(QObject* context)>;

    KSProvider(Create create, bool dispose)
        : KSProviderBase([create = std::move(create), dispose](QObject* host) {
            std::shared_ptr<T> value = create(host);
            if (!value)
                throw Exception("The provider of " + typeName<T>() + " created no value");
            ChangeNotifier* notifier = detail::asChangeNotifier(value.get());
            detail::ProviderScope::provide(
                host, detail::ProvidedValue{typeid(T), typeName<T>(), std::move(value), notifier, dispose});
        })
    { }

    // The value of the nearest provider of exactly T seen from `context` (on it or on one of its
    // parents), or null. A provider of a subclass of T does not count.
    static std::shared_ptr<T> maybeOf(const QObject* context)
    {
        return std::static_pointer_cast<T>(detail::ProviderScope::lookup(context, typeid(T)));
    }
};

} // namespace ks
