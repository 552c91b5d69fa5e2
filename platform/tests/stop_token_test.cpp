/*
 * Exercises stop sources, tokens, callbacks and stoppable threads. A request made once through any
 * copy of a source reaches every token, and callbacks registered before the request run in
 * registration order. A callback registered after the request runs at once, and destroying a
 * callback waits for a run in progress. StoppableThread requests a stop before it joins, and
 * waitUntil ends either when its predicate holds or when the stop comes.
 */
#include "ks_platform/stop_token.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

using namespace std::chrono_literals;

TEST(StopToken, ATokenSeesItsSourcesRequestAndADefaultOneNeverStops)
{
    ks::StopSource source;
    const ks::StopToken token = source.token();
    const ks::StopToken none;
    EXPECT_FALSE(token.stopRequested());
    EXPECT_TRUE(token.stopPossible());
    EXPECT_FALSE(none.stopPossible());

    EXPECT_TRUE(source.requestStop());
    // requestStop returns true only for the call that changed the state; every later call finds it
    // already requested.
    EXPECT_FALSE(source.requestStop()) << "only the first request makes it";
    EXPECT_TRUE(token.stopRequested());
    EXPECT_TRUE(ks::StopSource(source).stopRequested()) << "a copy shares the request";
    EXPECT_FALSE(none.stopRequested());
}

TEST(StopToken, ATokenWhoseSourcesAreGoneCannotStopAnyMore)
{
    // Assigned inside the block so that the token outlives both sources; once no source is left,
    // stopPossible turns false.
    ks::StopToken token;
    {
        ks::StopSource source;
        ks::StopSource copy = source;
        token = source.token();
    }
    EXPECT_FALSE(token.stopPossible());
    EXPECT_FALSE(token.stopRequested());
}

TEST(StopToken, CallbacksRunOnceOnTheRequestOrAtOnceWhenItCameBefore)
{
    ks::StopSource source;
    std::vector<std::string> calls;
    ks::StopCallback first(source.token(), [&] { calls.push_back("first"); });
    {
        // Destroyed before the request, so its lambda never runs and the expected list holds only
        // first and second.
        ks::StopCallback takenBack(source.token(), [&] { calls.push_back("taken back"); });
    }
    ks::StopCallback second(source.token(), [&] { calls.push_back("second"); });
    EXPECT_TRUE(calls.empty());

    source.requestStop();
    source.requestStop();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    ks::StopCallback late(source.token(), [&] { calls.push_back("late"); });
    EXPECT_EQ(calls.back(), "late");
    // A callback on a default token has no source to hear from, so calls stays at three entries.
    ks::StopCallback onNothing(ks::StopToken(), [&] { calls.push_back("never"); });
    EXPECT_EQ(calls.size(), 3u);
}

TEST(StopToken, TakingBackACallbackWaitsUntilItsRunOnAnotherThreadHasReturned)
{
    ks::StopSource source;
    std::atomic<bool> entered = false;
    std::atomic<bool> returned = false;
    auto callback = std::make_unique<ks::StopCallback>(source.token(), [&] {
        entered = true;
        std::this_thread::sleep_for(100ms);
        returned = true;
    });
    std::thread requester([&] { source.requestStop(); });
    // Spins until the callback is under way on the requester thread, so that the reset below meets
    // a running callback, not one that has not started.
    while (!entered)
        std::this_thread::yield();
    callback.reset();
    EXPECT_TRUE(returned) << "the destructor returned while its callback still ran";
    requester.join();
}

TEST(StopToken, ACallbackMayTakeItselfBackWhileItRuns)
{
    ks::StopSource source;
    std::unique_ptr<ks::StopCallback> callback;
    bool ran = false;
    callback = std::make_unique<ks::StopCallback>(source.token(), [&] {
        ran = true;
        // Destroying its own StopCallback from inside the callback has to return instead of
        // waiting for itself.
        callback.reset();
    });
    source.requestStop();
    EXPECT_TRUE(ran);
    EXPECT_EQ(callback, nullptr);
}

TEST(StopToken, AThreadIsAskedToStopBeforeItIsJoined)
{
    std::promise<bool> sawStop;
    auto result = sawStop.get_future();
    {
        ks::StoppableThread thread([&sawStop](ks::StopToken stop) {
            while (!stop.stopRequested())
                std::this_thread::sleep_for(1ms);
            sawStop.set_value(true);
        });
        // Both threads are stopped and joined at the end of this block, which is why the future is
        // already ready right after it.
        ks::StoppableThread plain([] {}); // a function without a token runs too
    }
    ASSERT_EQ(result.wait_for(0s), std::future_status::ready);
    EXPECT_TRUE(result.get());

    // A thread moved onto a running one stops and joins that one first.
    std::atomic<int> ended = 0;
    ks::StoppableThread running([&](ks::StopToken stop) {
        while (!stop.stopRequested())
            std::this_thread::sleep_for(1ms);
        ++ended;
    });
    running = ks::StoppableThread([&] { ++ended; });
    // ended reaches 2: one increment from the stopped loop, one from the token-less replacement.
    running.join();
    EXPECT_EQ(ended, 2);
}

TEST(StopToken, AWaitEndsWhenTheConditionHoldsOrTheStopComes)
{
    std::mutex mutex;
    std::condition_variable wake;
    bool ready = false;

    ks::StopSource source;
    std::thread setter([&] {
        std::this_thread::sleep_for(20ms);
        std::lock_guard lock(mutex);
        ready = true;
        wake.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        // Returns true when the predicate holds, and hands the lock back still owned.
        EXPECT_TRUE(ks::waitUntil(wake, lock, source.token(), [&] { return ready; }));
        EXPECT_TRUE(lock.owns_lock());
    }
    setter.join();

    ready = false;
    std::thread stopper([&] {
        std::this_thread::sleep_for(20ms);
        source.requestStop();
    });
    {
        std::unique_lock lock(mutex);
        // ready stays false here, so only the stop ends the wait, and the result is false.
        EXPECT_FALSE(ks::waitUntil(wake, lock, source.token(), [&] { return ready; }));
        EXPECT_TRUE(lock.owns_lock());
        // Already stopped: returns at once.
        EXPECT_FALSE(ks::waitUntil(wake, lock, source.token(), [&] { return ready; }));
    }
    stopper.join();
}
