/*
 * Wraps the local event bus for login and logout. Typed helpers subscribe one member function to
 * one event, and FireUserLoggedIn publishes the login event.
 */
#pragma once

#include "pkg_tessel_api/events/user_logged_in_event.h"
#include "pkg_tessel_api/events/user_logged_out_event.h"
#include "pkg_tessel_api/io/local_api_event_bus.h"

namespace ks
{

// Login and logout on the local event bus.
class UserEventHandling
{
public:
    explicit UserEventHandling(LocalApiEventBus& bus)
        : m_bus(bus)
    { }

    template <class S, class C>
    EventBus::Subscription OnUserLoggedIn(S* subscriber, void (C::*handler)(const UserLoggedInEvent&))
    {
        // This goes through the bus's connect, so connecting the same subscriber and handler again
        // replaces the earlier subscription.
        return m_bus.connect(subscriber, handler);
    }

    template <class S, class C>
    EventBus::Subscription OnUserLoggedOut(S* subscriber, void (C::*handler)(const UserLoggedOutEvent&))
    {
        return m_bus.connect(subscriber, handler);
    }

    void FireUserLoggedIn();

private:
    // Holds a reference, so the bus must outlive this object. LocalApiEventBus owns it, which
    // ensures that.
    LocalApiEventBus& m_bus;
};

} // namespace ks
