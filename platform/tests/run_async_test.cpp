/*
 * Exercises ks::runAsync, which runs a task on Qt's global thread pool and hands its AsyncResult
 * to a callback bound to a context QObject. spinUntil drives the calling thread's event loop,
 * since delivery happens there. The tests check which thread runs each part, that a thrown
 * exception arrives inside the result, and that void tasks deliver too. They also check that
 * destroying the context drops delivery and destroys the callback at once, that a callback may
 * delete its own context, and that many concurrent tasks each keep their own value.
 */
#include "ks_platform_qt/run_async.h"

#include "ks_platform/exception.h"

#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <semaphore>
#include <thread>

using ks::AsyncResult;

namespace
{

bool spinUntil(const std::function<bool()>& done)
{
    // qWaitFor processes events while polling done for at most 5000 ms and returns false if it
    // never became true.
    return QTest::qWaitFor(done, 5000);
}

// Records the thread on which it is destroyed.
struct Sentinel
{
    std::thread::id* destroyedOn;
    // Writes through a raw pointer, so the id it points at must outlive the Sentinel.
    ~Sentinel() { *destroyedOn = std::this_thread::get_id(); }
};

} // namespace

TEST(RunAsync, DeliversTheValueOnTheCallingThreadAfterRunningOnThePool)
{
    QObject context;
    std::thread::id taskThread;
    std::optional<int> value;
    std::thread::id doneThread;
    ks::runAsync(
        &context,
        [&taskThread] {
            taskThread = std::this_thread::get_id();
            return 42;
        },
        [&](AsyncResult<int> result) {
            doneThread = std::this_thread::get_id();
            value = result.value();
        });
    // runAsync returns before delivery; the callback cannot run until the event loop does.
    EXPECT_FALSE(value); // never synchronously
    ASSERT_TRUE(spinUntil([&] { return value.has_value(); }));
    EXPECT_EQ(*value, 42);
    EXPECT_NE(taskThread, std::this_thread::get_id());
    EXPECT_EQ(doneThread, std::this_thread::get_id());
}

TEST(RunAsync, DeliversTheTasksException)
{
    QObject context;
    std::optional<std::string> failure;
    bool voidDone = false;
    ks::runAsync(
        &context, []() -> std::string { throw ks::Exception("no reply from host"); },
        [&](AsyncResult<std::string> result) {
            // An ASSERT inside the callback only returns from the callback.
            ASSERT_TRUE(result.hasError());
            try {
                // value() rethrows the exception the task threw.
                result.value();
            } catch (const ks::Exception& e) {
                failure = e.message();
            }
        });
    ks::runAsync(
        &context, [] {}, [&](AsyncResult<void> result) { voidDone = !result.hasError(); });
    ASSERT_TRUE(spinUntil([&] { return failure.has_value() && voidDone; }));
    EXPECT_EQ(*failure, "no reply from host");
}

TEST(RunAsync, DropsTheOutcomeWhenTheContextIsGoneAndDestroysTheCallbackOnTheCallingThread)
{
    auto context = std::make_unique<QObject>();
    std::binary_semaphore release(0);
    std::atomic<bool> taskFinished = false;
    bool delivered = false;
    std::thread::id sentinelDestroyedOn;
    // After the local reset, the callback's capture holds the only reference, so the sentinel's
    // destruction marks when the callback itself is destroyed.
    auto sentinel = std::make_shared<Sentinel>(Sentinel{&sentinelDestroyedOn});
    ks::runAsync(
        context.get(),
        [&] {
            // Blocks the pool thread until release, so the context is destroyed while the task is
            // still running.
            release.acquire();
            taskFinished = true;
            return 1;
        },
        [&, sentinel](AsyncResult<int>) { delivered = true; });
    sentinel.reset();

    context.reset(); // the view goes away while the task still runs
    // Destroying the context must have destroyed the callback right away, on this thread, not
    // later on the pool thread.
    EXPECT_EQ(sentinelDestroyedOn, std::this_thread::get_id());
    release.release();
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
    EXPECT_TRUE(taskFinished);
    // Gives any queued delivery a chance to run; none may reach the callback.
    QTest::qWait(20);
    EXPECT_FALSE(delivered);
}

TEST(RunAsync, TheCallbackMayDestroyItsOwnContext)
{
    auto* context = new QObject;
    QPointer<QObject> watch(context);
    bool delivered = false;
    ks::runAsync(
        context, [] { return 7; },
        [&, context](AsyncResult<int> result) {
            delivered = result.value() == 7;
            // Delivery must cope with the context being deleted from inside its own callback;
            // watch turns null afterwards.
            delete context;
        });
    ASSERT_TRUE(spinUntil([&] { return delivered; }));
    EXPECT_FALSE(watch);
}

TEST(RunAsync, ManyTasksAllArriveWithTheirOwnValues)
{
    QObject context;
    constexpr int kTasks = 200;
    std::vector<int> seen(kTasks, -1);
    int arrived = 0;
    for (int i = 0; i < kTasks; ++i) {
        ks::runAsync(
            &context, [i] { return std::vector<int>(16, i); },
            [&, i](AsyncResult<std::vector<int>> result) {
                seen[i] = result.value().at(15);
                ++arrived;
            });
    }
    ASSERT_TRUE(spinUntil([&] { return arrived == kTasks; }));
    for (int i = 0; i < kTasks; ++i)
        EXPECT_EQ(seen[i], i);
}
