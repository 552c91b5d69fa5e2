/*
 * Checks EventBus delivery. fire only queues work; Microtasks::drain runs it, in subscription
 * order, for the subscriptions present when fire was called. A cancelled subscription or a
 * destroyed bus receives nothing that is still queued. An event reaches the subscriptions for its
 * own type and for each of its bases, and a throwing handler is logged while the other handlers
 * still run. The HandlerKey test fixes key equality to the exact object and member function and
 * checks the texts a key gives.
 */
#include "ks_platform/event_bus.h"
#include "ks_platform/microtasks.h"

#include "ks_testing/log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using ks::EventBus;
using ks::Microtasks;

namespace
{

// Ping, LoudPing and Pong form a small hierarchy, so delivery through a base type can be observed.
struct Ping : ks::BusEvent
{
    int n = 0;
    explicit Ping(int value)
        : n(value)
    { }
};
struct LoudPing : Ping
{
    using Ping::Ping;
};
struct Pong : ks::BusEvent
{ };

struct View
{
    void onPing(const Ping&) { }
    void onOtherPing(const Ping&) { }
    // A virtual member checks that a pointer to a virtual function still yields a key tied to that
    // function.
    virtual void onVirtualPing(const Ping&) { }
    virtual ~View() = default;
};

std::string label(const char* name, int n)
{
    return std::string(name).append(std::to_string(n));
}

} // namespace

TEST(EventBus, DeliversAfterTheFiringStepInSubscriptionOrderToTheSubscriptionsOfTheFire)
{
    EventBus bus;
    std::vector<std::string> seen;
    bus.on<Ping>([&](const Ping& p) { seen.push_back(label("a", p.n)); });
    bus.on<Ping>([&](const Ping& p) { seen.push_back(label("b", p.n)); });
    bus.fire(Ping(1));
    // Subscribed between the two fires, so it gets only the second event.
    bus.on<Ping>([&](const Ping& p) { seen.push_back(label("late", p.n)); });
    bus.fire(Ping(2));
    // No handler runs inside fire itself.
    EXPECT_TRUE(seen.empty());
    Microtasks::drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a2", "b2", "late2"}));
}

TEST(EventBus, ACancelledSubscriptionGetsNothingAlsoWhatWasFiredBefore)
{
    EventBus bus;
    int count = 0;
    auto subscription = bus.on<Ping>([&](const Ping&) { ++count; });
    bus.fire(Ping(1));
    // Cancelled before draining, so the event already fired is dropped too.
    subscription.cancel();
    EXPECT_FALSE(subscription.isActive());
    EXPECT_EQ(bus.subscriptionCount(), 0u);
    bus.fire(Ping(2));
    Microtasks::drain();
    EXPECT_EQ(count, 0);
}

TEST(EventBus, ReachesSubscriptionsOfTheEventsTypeAndItsBases)
{
    EventBus bus;
    std::vector<std::string> seen;
    bus.on<Ping>([&](const Ping& p) { seen.push_back(label("ping", p.n)); });
    bus.on<LoudPing>([&](const LoudPing& p) { seen.push_back(label("loud", p.n)); });
    bus.on<ks::BusEvent>([&](const ks::BusEvent&) { seen.push_back("any"); });
    bus.fire(LoudPing(1));
    bus.fire(Pong());
    bus.fire(Ping(2));
    Microtasks::drain();
    // Deliveries run event by event. LoudPing reaches all three subscriptions, Pong only the
    // BusEvent one, and Ping its own and the BusEvent one.
    EXPECT_EQ(seen, (std::vector<std::string>{"ping1", "loud1", "any", "any", "ping2", "any"}));
}

TEST(EventBus, AFailingHandlerIsReportedAndTheOthersStillRun)
{
    ks::testing::LogCapture capture;
    EventBus bus;
    int count = 0;
    bus.on<Ping>([](const Ping&) { throw std::runtime_error("handler failed"); });
    bus.on<Ping>([&](const Ping&) { ++count; });
    bus.fire(Ping(1));
    Microtasks::drain();
    EXPECT_EQ(count, 1);
    // The exception's message is captured as a SEVERE line under "Uncaught", and the second
    // handler still counted.
    EXPECT_EQ(capture.lines("Uncaught"), std::vector<std::string>{"SEVERE: handler failed"});
}

TEST(EventBus, NothingIsDeliveredAfterTheBusIsGone)
{
    int count = 0;
    {
        EventBus bus;
        bus.on<Ping>([&](const Ping&) { ++count; });
        bus.fire(Ping(1));
    }
    Microtasks::drain();
    EXPECT_EQ(count, 0);
}

TEST(HandlerKey, IsTheExactSubscriberAndMemberFunction)
{
    View a, b;
    using Key = ks::HandlerKey;
    EXPECT_EQ(Key::of(&a, &View::onPing), Key::of(&a, &View::onPing));
    EXPECT_FALSE(Key::of(&a, &View::onPing) == Key::of(&a, &View::onOtherPing));
    EXPECT_FALSE(Key::of(&a, &View::onPing) == Key::of(&b, &View::onPing));
    // Two different members of the same object give different keys, even when one of them is
    // virtual.
    EXPECT_FALSE(Key::of(&a, &View::onPing) == Key::of(&a, &View::onVirtualPing));
    EXPECT_EQ(Key::of(&a, &View::onVirtualPing), Key::of(&a, &View::onVirtualPing));

    // The handler's text is the same for every subscriber of one method and differs between methods.
    EXPECT_EQ(Key::of(&a, &View::onPing).handlerText(), Key::of(&b, &View::onPing).handlerText());
    EXPECT_NE(Key::of(&a, &View::onPing).handlerText(), Key::of(&a, &View::onOtherPing).handlerText());
    EXPECT_TRUE(Key::of(&a, &View::onPing).handlerText().starts_with("View.handler@"));
    EXPECT_TRUE(Key::of(&a, &View::onPing).handlerText().ends_with("(Ping)"));
    EXPECT_TRUE(Key::of(&a, &View::onPing).subscriberText().starts_with("View#"));
}
