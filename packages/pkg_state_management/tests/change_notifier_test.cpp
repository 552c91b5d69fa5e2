/*
 * Tests the two notifier kinds. KSChangeNotifier posts one microtask per notifyListeners call and
 * runs its listeners only when Microtasks::drain runs, while ChangeNotifier calls them within
 * notifyListeners. The pending counts assume the queue is empty when a test starts, so every test
 * that posts also drains.
 */
#include "pkg_state_management/ks_change_notifier.h"

#include "ks_platform/microtasks.h"

#include "ks_testing/uncaught_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using ks::Microtasks;

TEST(KSChangeNotifier, ThreeNotificationsInOneStepAreThreeMicrotasksThatRunOnlyWhenTheQueueDrains)
{
    ks::KSChangeNotifier model;
    QObject view;
    int calls = 0;
    model.addListener(&view, [&] { ++calls; });

    model.notifyListeners();
    model.notifyListeners();
    model.notifyListeners();
    EXPECT_EQ(calls, 0);
    // Three calls give three queued tasks rather than one merged task, so the listener runs three
    // times.
    EXPECT_EQ(Microtasks::pending(), 3u);
    Microtasks::drain();
    EXPECT_EQ(calls, 3);
}

TEST(KSChangeNotifier, NothingIsToldAfterDisposeNotEvenANotificationAlreadyPosted)
{
    ks::KSChangeNotifier model;
    QObject view;
    int calls = 0;
    model.addListener(&view, [&] { ++calls; });

    model.notifyListeners(); // pending at dispose
    model.dispose();
    // A notification after dispose posts nothing, which is why the pending count stays at 1.
    model.notifyListeners();
    EXPECT_EQ(Microtasks::pending(), 1u); // only the one posted before dispose
    Microtasks::drain();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(model.isDisposed());
}

TEST(KSChangeNotifier, ANotificationPendingWhenTheModelIsDestroyedIsDropped)
{
    auto model = std::make_unique<ks::KSChangeNotifier>();
    model->notifyListeners();
    model.reset();
    Microtasks::drain(); // must not touch the destroyed model
    SUCCEED();
}

TEST(ChangeNotifier, TellsAtOnceAndAFailingListenerDoesNotStopTheOthers)
{
    ks::testing::UncaughtCapture uncaught;
    ks::ChangeNotifier model;
    QObject view;
    std::vector<std::string> calls;
    model.addListener(&view, [&] {
        calls.push_back("first");
        throw std::runtime_error("listener failed");
    });
    model.addListener(&view, [&] { calls.push_back("second"); });
    {
        QObject shortLived;
        // shortLived is destroyed at the end of this block, before the notification, so its
        // listener is never called.
        model.addListener(&shortLived, [&] { calls.push_back("gone with its context"); });
    }

    // The first listener throws; UncaughtCapture records its message, and the second listener
    // still runs, in the order the listeners were added.
    model.notifyListeners();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(uncaught.messages(), std::vector<std::string>{"listener failed"});
}
