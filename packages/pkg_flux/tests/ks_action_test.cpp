/*
 * Tests KSAction's delivery rules. A call queues one microtask per listener registered at that
 * moment, nothing runs until Microtasks::drain(), and the listeners then run in the order they
 * subscribed. Cancelling once or twice, or after the action is destroyed, affects only later
 * calls. A listener that throws does not stop the others, and only the first failure is reported.
 */
#include "pkg_flux/ks_action.h"

#include "ks_platform/microtasks.h"

#include "ks_testing/uncaught_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using ks::KSAction;
using ks::Microtasks;

TEST(KSAction, DeliversAfterTheCallersStepInSubscriptionOrderToTheListenersAtTheCall)
{
    KSAction<std::string> add;
    std::vector<std::string> seen;
    add.listen([&](const std::string& p) { seen.push_back("first " + p); });
    auto second = add.listen([&](const std::string& p) { seen.push_back("second " + p); });
    add.listen([&](const std::string& p) { seen.push_back("third " + p); });

    add("a");
    second.cancel(); // after the call: still gets "a"
    // Registered after the call, so it misses "a" but is last in line for "b".
    add.listen([&](const std::string& p) { seen.push_back("late " + p); });
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Microtasks::pending(), 3u); // one microtask per listener
    Microtasks::drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"first a", "second a", "third a"}));

    seen.clear();
    add("b");
    Microtasks::drain();
    // Second is gone for "b" because its cancel came before this call, and late follows third in
    // subscription order.
    EXPECT_EQ(seen, (std::vector<std::string>{"first b", "third b", "late b"}));
}

TEST(KSAction, CancellingTwiceOrAfterTheActionIsGoneHasNoFurtherEffect)
{
    std::vector<std::string> seen;
    ks::KSActionSubscription orphan;
    {
        KSAction<void> clear;
        auto listener = [&] { seen.push_back("clear"); };
        auto first = clear.listen(listener);
        clear.listen(listener); // the same function twice: two places
        first.cancel();
        first.cancel();
        EXPECT_EQ(clear.listenerCount(), 1u);
        clear();
        Microtasks::drain();
        // This subscription outlives the action, which ends with this block, so the cancel below
        // must then do nothing.
        orphan = clear.listen(listener);
    }
    orphan.cancel();
    EXPECT_EQ(seen, std::vector<std::string>{"clear"});

    KSAction<int> nobody;
    nobody(1);
    // With no listeners, a call queues nothing.
    EXPECT_EQ(Microtasks::pending(), 0u);
}

TEST(KSAction, AFailingListenerDoesNotStopTheOthersAndTheFirstFailureIsReportedOnce)
{
    ks::testing::UncaughtCapture uncaught;
    KSAction<int> action;
    std::vector<int> seen;
    action.listen([&](int) { throw std::runtime_error("first failure"); });
    action.listen([&](int v) { seen.push_back(v); });
    action.listen([&](int) {
        EXPECT_TRUE(uncaught.messages().empty()); // reported only once every listener has run
        throw std::runtime_error("second failure");
    });
    action.listen([&](int v) { seen.push_back(v * 10); });
    action(4);
    Microtasks::drain();
    EXPECT_EQ(seen, (std::vector<int>{4, 40}));
    // Only the first throw is reported, even though the third listener threw too.
    EXPECT_EQ(uncaught.messages(), std::vector<std::string>{"first failure"});
}
