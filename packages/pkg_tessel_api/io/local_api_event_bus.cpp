/*
 * Keeps the bookkeeping behind connect and disconnect. Each subscription is stored in a map keyed
 * by subscriber and handler. A repeated connect therefore cancels the old subscription first, and
 * disconnect can find and cancel it. Firing passes straight through to the inner EventBus.
 */
#include "pkg_tessel_api/io/local_api_event_bus.h"

#include "pkg_tessel_api/io/handlers/error_event_handling.h"
#include "pkg_tessel_api/io/handlers/user_event_handling.h"
#include "pkg_tessel_api/io/handlers/vertx_event_bus_waiting_event_handling.h"

#include "ks_platform/logger.h"

namespace ks
{
namespace
{

const Logger& logger()
{
    return Logger::get("LocalEventBus");
}

} // namespace

// The three handler objects keep a reference to this bus and are destroyed with it.
LocalApiEventBus::LocalApiEventBus()
    : m_errorEventHandling(std::make_unique<ks::ErrorEventHandling>(*this))
    , m_userEventHandling(std::make_unique<ks::UserEventHandling>(*this))
    , m_vertxEventBusWaitingEventHandling(std::make_unique<ks::VertxEventBusWaitingEventHandling>(*this))
{ }

// It is defined here, where the handler types are complete, because their unique_ptrs need those
// types to delete them.
LocalApiEventBus::~LocalApiEventBus() = default;

void LocalApiEventBus::fire(std::shared_ptr<const BusEvent> event)
{
    m_internalEventBus.fire(std::move(event));
}

EventBus::Subscription LocalApiEventBus::connectKey(const HandlerKey& key,
                                                    const std::function<EventBus::Subscription()>& subscribe)
{
    // A repeat of the same pair is cancelled and removed before subscribing again, so at most one
    // live subscription per key remains.
    if (m_handlerMap.contains(key)) {
        logger().warning(key.subscriberText() + " already listens to " + key.handlerText());
        disconnectKey(key);
    }
    // subscribe runs only after any old entry is gone, so the emplace below always inserts.
    EventBus::Subscription subscription = subscribe();
    m_handlerMap.emplace(key, subscription);
    logger().finest(key.subscriberText() + " listens to " + key.handlerText());
    return subscription;
}

void LocalApiEventBus::disconnectKey(const HandlerKey& key)
{
    const std::string keyText = std::to_string(key.hash());
    if (const auto it = m_handlerMap.find(key); it != m_handlerMap.end()) {
        // Cancelling stops delivery to the handler, and erasing the entry then lowers
        // listenerCount.
        it->second.cancel();
        logger().finest("## Cancelling listener for " + keyText);
        m_handlerMap.erase(it);
    } else {
        // A disconnect without a matching connect is not an error; it only logs.
        logger().finest("## No handler stored for " + keyText);
    }
    logger().finest("## listener count: " + std::to_string(m_handlerMap.size()));
}

} // namespace ks
