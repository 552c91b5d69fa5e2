/*
 * Tests LocalApiEventBus. A fired event is queued, and it reaches its subscribers only when
 * Microtasks::drain runs, in subscription order, and only those subscribed at the moment of the
 * fire. The tests check that a disconnect also cancels deliveries already queued, and that a
 * subscription is keyed by the pair of subscriber and handler, so subscribing the same pair again
 * replaces it with one warning. They also check the FINEST log lines of a disconnect, and that an
 * event fired with no subscriber is dropped. Page writes each handler call as "<name>.<kind>" into
 * a shared vector, so the vector shows the delivery order.
 */
#include "pkg_tessel_api/events/simple_info_event.h"
#include "pkg_tessel_api/io/handlers/error_event_handling.h"
#include "pkg_tessel_api/io/handlers/user_event_handling.h"
#include "pkg_tessel_api/io/local_api_event_bus.h"

#include "ks_platform/microtasks.h"

#include "ks_testing/log_capture.h"

#include <gtest/gtest.h>

using namespace ks;

namespace
{

// Handlers ignore the event itself and only log who was called and through which handler.
struct Page
{
    std::string name;
    std::vector<std::string>* seen;

    void EB_UserLoggedIn(const UserLoggedInEvent&) { seen->push_back(name + ".in"); }
    void EB_Other(const UserLoggedInEvent&) { seen->push_back(name + ".other"); }
    void EB_UserLoggedOut(const UserLoggedOutEvent&) { seen->push_back(name + ".out"); }
    void EB_Info(const SimpleInfoEvent&) { seen->push_back(name + ".info"); }
};

} // namespace

TEST(LocalApiEventBus, DeliversAfterTheFiringStepInSubscriptionOrderToTheSubscriptionsOfTheFire)
{
    LocalApiEventBus bus;
    std::vector<std::string> seen;
    Page a{"a", &seen}, b{"b", &seen}, late{"late", &seen};
    bus.UserEventHandling().OnUserLoggedIn(&a, &Page::EB_UserLoggedIn);
    bus.UserEventHandling().OnUserLoggedIn(&b, &Page::EB_UserLoggedIn);
    bus.UserEventHandling().OnUserLoggedOut(&a, &Page::EB_UserLoggedOut);
    bus.UserEventHandling().FireUserLoggedIn();
    // Subscribed after the fire, so this event must not reach it.
    bus.UserEventHandling().OnUserLoggedIn(&late, &Page::EB_UserLoggedIn);
    // Nothing is delivered during the fire itself; delivery waits for the drain.
    EXPECT_TRUE(seen.empty());
    Microtasks::drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"a.in", "b.in"}));
}

TEST(LocalApiEventBus, ADisconnectedSubscriptionGetsNothingAlsoWhatWasFiredBefore)
{
    ks::testing::LogCapture capture;
    LocalApiEventBus bus;
    std::vector<std::string> seen;
    Page a{"a", &seen}, b{"b", &seen};
    bus.UserEventHandling().OnUserLoggedIn(&a, &Page::EB_UserLoggedIn);
    bus.UserEventHandling().OnUserLoggedIn(&b, &Page::EB_UserLoggedIn);
    bus.UserEventHandling().FireUserLoggedIn();
    // Disconnected after the fire but before the drain, so a's queued delivery is cancelled.
    bus.disconnect(&a, &Page::EB_UserLoggedIn);
    EXPECT_EQ(bus.listenerCount(), 1u);
    Microtasks::drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"b.in"}));
    // The last two bus log lines come from this disconnect: the cancellation and the remaining
    // count.
    const auto lines = capture.lines("LocalEventBus");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[lines.size() - 2].starts_with("FINEST: ## Cancelling listener for ")) << lines[lines.size() - 2];
    EXPECT_EQ(lines.back(), "FINEST: ## listener count: 1");
}

TEST(LocalApiEventBus, ConnectingTheSamePairAgainReplacesItWithOneWarning)
{
    ks::testing::LogCapture capture;
    LocalApiEventBus bus;
    std::vector<std::string> seen;
    Page a{"a", &seen};
    bus.UserEventHandling().OnUserLoggedIn(&a, &Page::EB_UserLoggedIn);
    // The same subscriber with the same handler again: the count stays at one, and one delivery
    // follows.
    bus.UserEventHandling().OnUserLoggedIn(&a, &Page::EB_UserLoggedIn);
    EXPECT_EQ(bus.listenerCount(), 1u);
    bus.UserEventHandling().FireUserLoggedIn();
    Microtasks::drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"a.in"}));

    std::vector<std::string> warnings;
    for (const auto& record : capture.recordsOf("LocalEventBus")) {
        if (record.level == Level::WARNING)
            warnings.push_back(record.message);
    }
    ASSERT_EQ(warnings.size(), 1u);
    // The warning names the subscriber's type and the handler, and ends with the event type in
    // parentheses.
    EXPECT_TRUE(warnings[0].starts_with("Page#")) << warnings[0];
    EXPECT_NE(warnings[0].find(" already listens to Page.handler@"), std::string::npos) << warnings[0];
    EXPECT_TRUE(warnings[0].ends_with("(UserLoggedInEvent)")) << warnings[0];
}

TEST(LocalApiEventBus, SubscriptionsAreKeyedByTheExactSubscriberAndHandler)
{
    ks::testing::LogCapture capture;
    LocalApiEventBus bus;
    std::vector<std::string> seen;
    Page a{"a", &seen}, b{"b", &seen};
    // Two handlers of one subscriber, and one handler of two subscribers: four subscriptions.
    bus.UserEventHandling().OnUserLoggedIn(&a, &Page::EB_UserLoggedIn);
    bus.UserEventHandling().OnUserLoggedIn(&a, &Page::EB_Other);
    bus.UserEventHandling().OnUserLoggedIn(&b, &Page::EB_UserLoggedIn);
    bus.UserEventHandling().OnUserLoggedIn(&b, &Page::EB_Other);
    EXPECT_EQ(bus.listenerCount(), 4u);
    // Only the pair of a and EB_Other goes; a's other handler and both of b's stay.
    bus.disconnect(&a, &Page::EB_Other);
    bus.UserEventHandling().FireUserLoggedIn();
    Microtasks::drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"a.in", "b.in", "b.other"}));
    // Distinct pairs, even with a shared subscriber or a shared handler, raise no duplicate
    // warning.
    for (const auto& record : capture.recordsOf("LocalEventBus"))
        EXPECT_NE(record.level, Level::WARNING) << record.message;
}

TEST(LocalApiEventBus, DisconnectingAPairThatWasNeverConnectedOnlyLogs)
{
    ks::testing::LogCapture capture;
    LocalApiEventBus bus;
    std::vector<std::string> seen;
    Page a{"a", &seen}, b{"b", &seen};
    bus.UserEventHandling().OnUserLoggedIn(&a, &Page::EB_UserLoggedIn);
    // Drops the log lines of the connect, so only the disconnect's two lines are checked.
    capture.clear();
    // b never subscribed, so nothing is removed and the count stays at 1.
    bus.disconnect(&b, &Page::EB_UserLoggedIn);
    const auto lines = capture.lines("LocalEventBus");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("FINEST: ## No handler stored for ")) << lines[0];
    EXPECT_EQ(lines[1], "FINEST: ## listener count: 1");
}

TEST(LocalApiEventBus, FireInfoPublishesAnInfoEventAndAFiredEventWithoutSubscribersIsDropped)
{
    LocalApiEventBus bus;
    std::vector<std::string> seen;
    Page a{"a", &seen};
    // Fired before anyone subscribed: the event is dropped, not kept for later subscribers.
    bus.UserEventHandling().FireUserLoggedIn();
    Microtasks::drain();
    // A direct connect of the info handler, without any subscription helper.
    bus.connect(&a, &Page::EB_Info);
    bus.ErrorEventHandling().FireInfo("saved");
    Microtasks::drain();
    // Only the info event reaches a; the earlier login event never does.
    EXPECT_EQ(seen, (std::vector<std::string>{"a.info"}));
}
