#pragma once

#include "ks_platform/event_bus.h"

#include <functional>
#include <map>
#include <memory>

namespace ks
{

class ErrorEventHandling;
class UserEventHandling;
class VertxEventBusWaitingEventHandling;

// The session's in-process event bus on the user-interface thread. A view subscribes one of its
// member functions with `connect(this, &View::handler)` and removes it with `disconnect` and the
// same pair when it goes; one subscriber holds at most one subscription per member function, so
// connecting the pair again replaces the earlier subscription (with a warning). Events are
// delivered after the firing step, as EventBus says. The bus logs on the logger "LocalEventBus".
class LocalApiEventBus
{
public:
    LocalApiEventBus();
    virtual ~LocalApiEventBus();
    LocalApiEventBus(const LocalApiEventBus&) = delete;
    LocalApiEventBus& operator=(const LocalApiEventBus&) = delete;

    void fire(std::shared_ptr<const BusEvent> event);

    template <class E>
    void fire(E event)
    {
        m_internalEventBus.fire(std::move(event));
    }

    // Subscribes `handler` of `subscriber` to the events of type E. The subscriber must stay alive
    // until it disconnects.
    template <class S, class C, class E>
    EventBus::Subscription connect(S* subscriber, void (C::*handler)(const E&))
    {
        return connectKey(HandlerKey::of(subscriber, handler), [this, subscriber, handler] {
            return m_internalEventBus.on<E>([subscriber, handler](const E& event) { (subscriber->*handler)(event); });
        });
    }

    // Cancels the subscription of that subscriber and handler; only logs when there is none.
    template <class S, class C, class E>
    void disconnect(S* subscriber, void (C::*handler)(const E&))
    {
        disconnectKey(HandlerKey::of(subscriber, handler));
    }

    // The number of subscriptions made through connect and not yet disconnected.
    std::size_t listenerCount() const { return m_handlerMap.size(); }

    ks::UserEventHandling& UserEventHandling() { return *m_userEventHandling; }
    ks::ErrorEventHandling& ErrorEventHandling() { return *m_errorEventHandling; }
    ks::VertxEventBusWaitingEventHandling& VertxEventBusWaitingEventHandling()
    {
        return *m_vertxEventBusWaitingEventHandling;
    }

private:
    EventBus::Subscription connectKey(const HandlerKey& key, const std::function<EventBus::Subscription()>& subscribe);
    void disconnectKey(const HandlerKey& key);

    std::map<HandlerKey, EventBus::Subscription> m_handlerMap;
    EventBus m_internalEventBus;
    std::unique_ptr<ks::ErrorEventHandling> m_errorEventHandling;
    std::unique_ptr<ks::UserEventHandling> m_userEventHandling;
    std::unique_ptr<ks::VertxEventBusWaitingEventHandling> m_vertxEventBusWaitingEventHandling;
};

} // namespace ks
