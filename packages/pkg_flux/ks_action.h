#pragma once

#include "pkg_flux/ks_action_subscription.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace ks
{

namespace detail
{
// Waits for the listeners of one call: once the last has run, the first failure among them (if
// any) goes to reportUncaught.
class ActionCallOutcome
{
public:
    explicit ActionCallOutcome(std::size_t listeners)
        : m_remaining(listeners)
    { }
    void listenerFailed(std::exception_ptr error);
    void listenerDone();

private:
    std::size_t m_remaining;
    std::exception_ptr m_firstFailure;
};

// Posts one microtask per listener.
void postActionListener(std::function<void()> run, std::shared_ptr<ActionCallOutcome> outcome);
} // namespace detail

// A flux action: a list of listeners that each payload is delivered to. KSAction<void> carries
// no payload.
//
// A call delivers to the listeners as they stand at the moment of the call, each in a microtask
// of its own, in subscription order, all after the caller's current step: a listener added or
// cancelled after the call does not change who receives that payload. So a listener that refers
// to an object which may end meanwhile (a view) guards that reference itself, e.g. with a
// QPointer: cancelling in the object's destructor does not stop a delivery already due. A failing
// listener does not stop the others; when the last of them has run, the first failure goes to
// ks::reportUncaught. User-interface thread only.
template <class T = void>
class KSAction
{
    using Payload = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    using Stored = std::function<void(const Payload&)>;

public:
    using Listener = std::conditional_t<std::is_void_v<T>, std::function<void()>, std::function<void(const Payload&)>>;

    KSActionSubscription listen(Listener listener)
    {
        const std::uint64_t id = m_state->nextId++;
        if constexpr (std::is_void_v<T>)
            m_state->listeners.emplace_back(id, [listener = std::move(listener)](const Payload&) { listener(); });
        else
            m_state->listeners.emplace_back(id, std::move(listener));
        return KSActionSubscription([weak = std::weak_ptr<State>(m_state), id] {
            if (auto state = weak.lock()) {
                auto& listeners = state->listeners;
                for (auto it = listeners.begin(); it != listeners.end(); ++it) {
                    if (it->first == id) {
                        listeners.erase(it);
                        break;
                    }
                }
            }
        });
    }

    void call() const requires std::is_void_v<T> { deliver(Payload{}); }
    void call(Payload payload) const requires(!std::is_void_v<T>) { deliver(std::move(payload)); }

    // `actions.add(entry)` reads as the call it is.
    void operator()() const requires std::is_void_v<T> { call(); }
    void operator()(Payload payload) const requires(!std::is_void_v<T>) { call(std::move(payload)); }

    std::size_t listenerCount() const { return m_state->listeners.size(); }

private:
    void deliver(Payload payload) const
    {
        const auto listeners = m_state->listeners;
        if (listeners.empty())
            return;
        auto shared = std::make_shared<const Payload>(std::move(payload));
        auto outcome = std::make_shared<detail::ActionCallOutcome>(listeners.size());
        for (const auto& entry : listeners)
            detail::postActionListener([listener = entry.second, shared] { listener(*shared); }, outcome);
    }

    struct State
    {
        std::vector<std::pair<std::uint64_t, Stored>> listeners;
        std::uint64_t nextId = 1;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace ks
