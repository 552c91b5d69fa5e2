#pragma once

#include "pkg_state_management/change_notifier.h"
#include "pkg_state_management/detail/consumer_base.h"
#include "pkg_state_management/extensions/read_context.h"

#include <functional>
#include <memory>
#include <tuple>

namespace ks
{

// Drives a view's refresh from one or more provided models. Made as a child of the view; when
// the view is first polished it reads every T (in type order; a missing one fails with
// "Provider not found: T"), listens to each that is a change notifier and calls `builder` once.
// After that `builder` runs again once for every notification of any of the models, for as long
// as the view lives.
//
//     new KSConsumer<KSLocaleModel>(this, [this](QObject*, const auto& locale) { retranslate(*locale); });
template <class... T>
class KSConsumer : public detail::ConsumerBase
{
    static_assert(sizeof...(T) >= 1, "a consumer reads at least one type");

public:
    using Builder = std::function<void(QObject* context, const std::shared_ptr<T>&... values)>;

    KSConsumer(QObject* view, Builder builder)
        : ConsumerBase(view)
        , m_builder(std::move(builder))
    {
        start();
    }

    // Notifications seen since the dependency step; -1 before it.
    int changeCount() const { return m_changeCount; }

protected:
    void dependencyStep() override
    {
        stopListening();
        // Braced initialisation reads the types strictly in order.
        m_current = std::tuple<std::shared_ptr<T>...>{read<T>(view())...};
        std::apply([this](const auto&... values) { (listenTo(detail::asChangeNotifier(values.get())), ...); },
                   m_current);
        m_changeCount = 0;
        build();
    }

    void changeStep() override
    {
        ++m_changeCount;
        build();
    }

private:
    void build()
    {
        std::apply([this](const auto&... values) { m_builder(view(), values...); }, m_current);
    }

    Builder m_builder;
    std::tuple<std::shared_ptr<T>...> m_current;
    int m_changeCount = -1;
};

template <class T1, class T2>
using KSConsumer2 = KSConsumer<T1, T2>;
template <class T1, class T2, class T3>
using KSConsumer3 = KSConsumer<T1, T2, T3>;
template <class T1, class T2, class T3, class T4>
using KSConsumer4 = KSConsumer<T1, T2, T3, T4>;

} // namespace ks
