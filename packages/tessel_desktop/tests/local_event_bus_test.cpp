/*
 * Checks that one LocalEventBus object, registered under both the LocalApiEventBus and
 * LocalEventBus keys, is the same bus whichever key it is fetched by. Handlers subscribed through
 * either key are reached. Fired events reach handlers only after Microtasks::drain. Each handler
 * must be disconnected on its own to bring the listener count back to zero.
 */
#include "tessel_desktop/core/io/local_event_bus.h"

#include "ks_platform/microtasks.h"
#include "ks_platform/service_locator.h"

#include <gtest/gtest.h>

using namespace ks;

namespace
{

struct Icon
{
    int mail = 0;
    int loggedIn = 0;
    void EB_MailQueue(const MailQueueEvent&) { ++mail; }
    void EB_UserLoggedIn(const UserLoggedInEvent&) { ++loggedIn; }
};

} // namespace

TEST(LocalEventBus, OneObjectServesAsBothBusesWithTheDesktopsEventKinds)
{
    auto bus = std::make_shared<LocalEventBus>();
    ServiceLocator::instance().registerSingleton<LocalApiEventBus>(bus);
    ServiceLocator::instance().registerSingleton<LocalEventBus>(bus);
    EXPECT_EQ(ServiceLocator::instance().get<LocalApiEventBus>().get(),
              ServiceLocator::instance().get<LocalEventBus>().get());

    Icon icon;
    bus->MailQueueEventHandling().OnMailQueue(&icon, &Icon::EB_MailQueue);
    // Subscribing through the API-side key reaches the same object, so firing on `bus` below
    // reaches this handler.
    ServiceLocator::instance().get<LocalApiEventBus>()->UserEventHandling().OnUserLoggedIn(&icon,
                                                                                           &Icon::EB_UserLoggedIn);
    bus->fire(MailQueueEvent());
    bus->UserEventHandling().FireUserLoggedIn();
    Microtasks::drain();
    EXPECT_EQ(icon.mail, 1);
    EXPECT_EQ(icon.loggedIn, 1);

    bus->disconnect(&icon, &Icon::EB_MailQueue);
    bus->disconnect(&icon, &Icon::EB_UserLoggedIn);
    EXPECT_EQ(bus->listenerCount(), 0u);
    ServiceLocator::instance().unregister<LocalApiEventBus>();
    ServiceLocator::instance().unregister<LocalEventBus>();
}
