/*
 * Tests the per-thread microtask queue. post only enqueues, and drain runs the queue in FIFO
 * order, including tasks posted while it runs. A drain called from inside a task does nothing,
 * while the outer one continues. A task that throws goes to the uncaught report, logged SEVERE
 * under "Uncaught", and the remaining tasks still run. The queue survives even when that report
 * itself throws.
 */
#include "ks_platform/logger.h"
#include "ks_platform/microtasks.h"
#include "ks_platform/uncaught.h"

#include "ks_testing/log_capture.h"

#include <gtest/gtest.h>

#include <thread>

using ks::Microtasks;

TEST(Microtasks, RunInOrderOnlyWhenDrainedIncludingTasksPostedMeanwhile)
{
    std::vector<int> order;
    Microtasks::post([&] {
        order.push_back(1);
        Microtasks::post([&] { order.push_back(3); });
        // Task 3 was queued behind task 2, so the outer drain runs 2 and then 3, giving 1, 2, 3.
        Microtasks::drain(); // nested drain is a no-op; the outer one carries on
    });
    Microtasks::post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    // Two, not three: the inner post only happens when the first task runs.
    EXPECT_EQ(Microtasks::pending(), 2u);
    Microtasks::drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Microtasks::pending(), 0u);
}

TEST(Microtasks, AFailingTaskIsReportedAndTheRestStillRun)
{
    ks::testing::LogCapture capture;
    bool ran = false;
    Microtasks::post([] { throw std::runtime_error("task failed"); });
    Microtasks::post([&] { ran = true; });
    Microtasks::drain();
    EXPECT_TRUE(ran);
    // The failure surfaces as one uncaught report rather than leaving drain.
    EXPECT_EQ(capture.lines("Uncaught"), std::vector<std::string>{"SEVERE: task failed"});
}

TEST(Microtasks, EachThreadHasItsOwnQueue)
{
    bool ran = false;
    Microtasks::post([&] { ran = true; });
    // A value pending() cannot return here, so a thread body that never ran would show up as 99.
    std::size_t otherPending = 99;
    std::thread([&] {
        otherPending = Microtasks::pending();
        Microtasks::drain();
    }).join();
    EXPECT_EQ(otherPending, 0u);
    // The other thread's drain emptied only its own queue, so this thread's task is still waiting.
    EXPECT_FALSE(ran);
    Microtasks::drain();
    EXPECT_TRUE(ran);
}

TEST(Microtasks, AFailureWhoseReportFailsTooDoesNotStopTheQueue)
{
    // A log listener that throws on the very record that reports a failed task.
    const auto listener = ks::Logger::listen([](const ks::LogRecord& record) {
        if (record.loggerName == "Uncaught")
            throw std::runtime_error("listener failed");
    });
    std::vector<std::string> ran;
    Microtasks::post([] { throw std::runtime_error("task failed"); });
    Microtasks::post([&] { ran.push_back("next task"); });
    // The report of "task failed" throws inside the listener, and drain must still run the next
    // task and return normally.
    EXPECT_NO_THROW(Microtasks::drain());
    // A later drain must still work, showing that the failure did not leave the queue stuck in its
    // draining state.
    Microtasks::post([&] { ran.push_back("later drain"); });
    Microtasks::drain();
    // Removed before the checks so the throwing listener cannot affect later tests.
    ks::Logger::unlisten(listener);
    EXPECT_EQ(ran, (std::vector<std::string>{"next task", "later drain"}));
}
