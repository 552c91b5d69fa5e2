/*
 * Lets an object subscribe one of its member functions to MailQueueEvent notices on the shared
 * local bus. The subscription it gets back comes straight from the bus's connect.
 */
#pragma once

#include "tessel_desktop/core/events/mail_queue_event.h"

#include "pkg_tessel_api/io/local_api_event_bus.h"

namespace ks
{

// Mail-queue notices on the local event bus.
class MailQueueEventHandling
{
public:
    explicit MailQueueEventHandling(LocalApiEventBus& bus)
        : m_bus(bus)
    { }

    template <class S, class C>
    EventBus::Subscription OnMailQueue(S* subscriber, void (C::*handler)(const MailQueueEvent&))
    {
        return m_bus.connect(subscriber, handler);
    }

private:
    LocalApiEventBus& m_bus;
};

} // namespace ks
