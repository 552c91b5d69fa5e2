#pragma once

#include "pkg_state_management/change_notifier.h"
#include "pkg_state_management/detail/consumer_base.h"
#include "pkg_state_management/extensions/read_context.h"

#include <functional>
#include <memory>
#include <optional>

namespace ks
{

// Like KSConsumer of one model, but refreshes only when the part of the model that `selector`
// picks changes (by ==): notifications that leave it equal refresh nothing.
//
//     new KSSelector<BusyProvider, bool>(this, [](const BusyProvider& b) { return b.busy(); },
//                                        [this](QObject*, const auto&, bool busy) { setEnabled(!busy); });
template <class T, class S>
class KSSelector : public detail::ConsumerBase
{
public:
    using Selector = std::function<S(const T& model)>;
    using Builder = std::function<void(QObject* context, const std::shared_ptr<T>& model, const S& selected)>;

    KSSelector(QObject* view, Selector selector, Builder builder)
        : ConsumerBase(view)
        , m_selector(std::move(selector))
        , m_builder(std::move(builder))
    {
        start();
    }

protected:
    void dependencyStep() override
    {
        stopListening();
        m_current = read<T>(view());
        listenTo(detail::asChangeNotifier(m_current.get()));
        m_previous = m_selector(*m_current);
        m_builder(view(), m_current, *m_previous);
    }

    void changeStep() override
    {
        S selected = m_selector(*m_current);
        const bool changed = !(selected == *m_previous);
        m_previous = std::move(selected);
        if (changed)
            m_builder(view(), m_current, *m_previous);
    }

private:
    Selector m_selector;
    Builder m_builder;
    std::shared_ptr<T> m_current;
    std::optional<S> m_previous;
};

} // namespace ks
