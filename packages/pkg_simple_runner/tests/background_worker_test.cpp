/*
 * Exercises BackgroundWorker through a PortRecorder that turns what a run's port delivers into
 * lines such as "text: …" and "completed", and into failures. The tests cover the order of a
 * thousand messages, jobs run one at a time on one thread other than the test's, and failures
 * carried as WorkerError values. They also cover a prompt stop on close, dropping once the
 * receiver or port is gone, the copy of the parameters taken at hand-over, and refused parameters
 * and ports. The last test checks the worker's own service locator and the microtasks it drains
 * after each job.
 */
#include "pkg_simple_runner/extensions/send_port_extension.h"
#include "pkg_simple_runner/l10n/simple_runner_text_en.h"
#include "pkg_simple_runner/services/background_worker.h"

#include "port_test_support.h"

#include "ks_platform/exception.h"
#include "ks_platform/microtasks.h"
#include "ks_platform/service_locator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace ks;
using namespace std::chrono_literals;
using ks::testing::PortRecorder;

namespace
{

// Each run needs a text set; the English one supplies what a job reads, such as "Ready" in the
// hand-over test.
std::shared_ptr<const SimpleRunnerText> english()
{
    return std::make_shared<const SimpleRunnerTextEn>();
}

// Parameters of an application's job: one field of its own, copied with the rest.
class NamedParameters : public WorkerParameters
{
public:
    // Copies the base, so the port and text carry over, and adds a name the job can read and
    // change.
    NamedParameters(const WorkerParameters& base, std::string name)
        : WorkerParameters(base)
        , m_name(std::move(name))
    { }
    // Returns a NamedParameters, so the worker's copy keeps its name and the hand-over test can
    // cast it back.
    std::unique_ptr<WorkerParameters> clone() const override { return std::make_unique<NamedParameters>(*this); }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

private:
    std::string m_name;
};

// Forgets to copy itself as what it is.
class SlicedParameters : public WorkerParameters
{
public:
    using WorkerParameters::WorkerParameters;
};

// Runs `job` on `worker` with base parameters on the recorder's port.
void runOn(BackgroundWorker& worker, PortRecorder& recorder, Worker::Callback job)
{
    // Base parameters only: the completion handler adds "completed" and the failure handler
    // records the error.
    worker.run(
        std::move(job), WorkerParameters(recorder.sendPort(), english()), [&] { recorder.onCompleted(); },
        [&](const WorkerError& error) { recorder.onFailed(error); });
}

} // namespace

TEST(BackgroundWorker, AThousandMessagesArriveInOrderAndTheCompletionAfterTheLast)
{
    PortRecorder recorder;
    BackgroundWorker worker;
    EXPECT_FALSE(worker.isStarted());
    // One job sends 1000 texts; the worker starts only when run is called, as the checks on either
    // side show.
    runOn(worker, recorder, [](WorkerParameters& parameters, ks::StopToken) {
        for (int i = 0; i < 1000; ++i)
            parameters.sendPort().send(std::to_string(i));
    });
    EXPECT_TRUE(worker.isStarted());
    // 1001 lines: the thousand messages, then the completion, which arrives behind the run's last
    // message.
    ASSERT_TRUE(recorder.waitForLines(1001));
    PortRecorder::settle();

    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i)
        expected.push_back("text: " + std::to_string(i));
    expected.push_back("completed");
    EXPECT_EQ(recorder.lines(), expected);
}

TEST(BackgroundWorker, RunsJobsOneAfterAnotherOnOneThread)
{
    PortRecorder recorder;
    BackgroundWorker worker;
    // running counts jobs inside their body; a job that finds it already nonzero sets overlapped.
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    std::vector<std::thread::id> threads(3);
    for (int i = 0; i < 3; ++i) {
        runOn(worker, recorder, [&, i](WorkerParameters& parameters, ks::StopToken) {
            if (running.fetch_add(1) != 0)
                overlapped = true;
            threads[i] = std::this_thread::get_id();
            // The sleep keeps each job inside its body long enough that concurrent jobs would
            // overlap.
            std::this_thread::sleep_for(5ms);
            parameters.sendPort().send("job " + std::to_string(i));
            running.fetch_sub(1);
        });
    }
    ASSERT_TRUE(recorder.waitForLines(6));
    // Each job's message comes before its completion, and the jobs end in the order they were
    // queued.
    EXPECT_EQ(
        recorder.lines(),
        (std::vector<std::string>{"text: job 0", "completed", "text: job 1", "completed", "text: job 2", "completed"}));
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(threads[0], threads[1]);
    EXPECT_EQ(threads[1], threads[2]);
    EXPECT_NE(threads[0], std::this_thread::get_id());
}

TEST(BackgroundWorker, FailuresCrossAsValuesBehindTheJobsMessages)
{
    struct Case
    {
        const char* name;
        std::function<void()> fail;
        std::string kind;
        std::string message;
        std::string text;
        bool stackTrace;
        bool isException;
    };
    // Each case gives what is thrown and the kind, message and text its WorkerError must report; a
    // thrown int has no message of its own, so its text is "Unknown error (int)".
    const Case cases[] = {
        {"ks exception with a stack trace", [] { throw Exception::withStackTrace("boom"); }, "Exception", "boom",
         "Exception: boom", true, true},
        {"ks exception without one", [] { throw Exception("quiet"); }, "Exception", "quiet", "Exception: quiet", false,
         true},
        {"standard exception", [] { throw std::out_of_range("index 9"); }, "out_of_range", "index 9", "index 9", false,
         true},
        {"thrown text", [] { throw std::string("plain"); }, "string", "plain", "plain", false, false},
        {"thrown number", [] { throw 42; }, "int", "Unknown error (int)", "Unknown error (int)", false, false},
    };
    BackgroundWorker worker;
    for (const auto& c : cases) {
        // A fresh recorder per case, so lines()[0] and failures() hold this case only; the one
        // worker goes on to the next job after each failure.
        PortRecorder recorder;
        runOn(worker, recorder, [&](WorkerParameters& parameters, ks::StopToken) {
            parameters.sendPort().send("before");
            c.fail();
        });
        // Two lines: the text sent before the throw, then the failure behind it.
        ASSERT_TRUE(recorder.waitForLines(2)) << c.name;
        EXPECT_EQ(recorder.lines()[0], "text: before") << c.name;
        ASSERT_EQ(recorder.failures().size(), 1u) << c.name;
        const WorkerError& error = recorder.failures()[0];
        EXPECT_EQ(error.kind(), c.kind) << c.name;
        EXPECT_EQ(error.message(), c.message) << c.name;
        EXPECT_EQ(error.toString(), c.text) << c.name;
        EXPECT_EQ(error.hasStackTrace(), c.stackTrace) << c.name;
        EXPECT_EQ(error.isException(), c.isException) << c.name;
    }
}

TEST(BackgroundWorker, AJobBlockedInAWaitReturnsPromptlyWhenTheWorkerCloses)
{
    PortRecorder recorder;
    BackgroundWorker worker;
    std::atomic<bool> waiting = false;
    // The job blocks on a condition variable nobody notifies, with a predicate that never holds,
    // so only the stop token can end the wait.
    runOn(worker, recorder, [&](WorkerParameters& parameters, ks::StopToken stop) {
        std::mutex mutex;
        std::condition_variable never;
        std::unique_lock lock(mutex);
        waiting = true;
        waitUntil(never, lock, stop, [] { return false; });
        parameters.sendPort().send(stop.stopRequested() ? "stopped" : "woke up");
    });
    // Runs the event loop until the job is inside its wait, for at most 5000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting.load(); }, 5000));

    const auto before = std::chrono::steady_clock::now();
    worker.close();
    // Close returns within two seconds, although nothing but the stop could end the job's wait.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    EXPECT_TRUE(worker.isClosed());

    // The port still listens: the job's last word and its end arrive.
    ASSERT_TRUE(recorder.waitForLines(2));
    EXPECT_EQ(recorder.lines(), (std::vector<std::string>{"text: stopped", "completed"}));
    // A closed worker refuses new runs with an Exception.
    EXPECT_THROW(runOn(worker, recorder, [](WorkerParameters&, ks::StopToken) {}), Exception);
}

TEST(BackgroundWorker, ClosingDropsTheJobsThatWait)
{
    PortRecorder recorder;
    std::atomic<bool> started = false;
    std::atomic<bool> secondRan = false;
    {
        BackgroundWorker worker;
        // The first job spins until stopped; the second waits in the queue behind it.
        runOn(worker, recorder, [&](WorkerParameters&, ks::StopToken stop) {
            started = true;
            while (!stop.stopRequested())
                std::this_thread::sleep_for(1ms);
        });
        runOn(worker, recorder, [&](WorkerParameters&, ks::StopToken) { secondRan = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 5000));
    } // destroyed: closed and joined
    // Destroying the worker stopped the running job and dropped the waiting one unrun.
    EXPECT_FALSE(secondRan);
}

TEST(BackgroundWorker, SendsAfterTheReceiverIsGoneAreDropped)
{
    auto recorder = std::make_unique<PortRecorder>();
    BackgroundWorker worker;
    std::atomic<int> sent = 0;
    // Sends an error line and a progress value about every 100 microseconds until stopped.
    runOn(worker, *recorder, [&](WorkerParameters& parameters, ks::StopToken stop) {
        const SendPort port = parameters.sendPort();
        while (!stop.stopRequested()) {
            sendError(port, "line " + std::to_string(sent));
            sendProgress(port, sent, 100);
            ++sent;
            std::this_thread::sleep_for(100us);
        }
    });
    ASSERT_TRUE(recorder->waitForLines(20));
    // A send port kept past its receiver, for one send once nothing listens.
    const SendPort kept = recorder->sendPort();
    recorder->destroyPort(); // the window stops listening while the job keeps sending
    const int sentAtClose = sent;
    // The job sends more than 50 further rounds into a port whose receiver is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent > sentAtClose + 50; }, 5000));
    PortRecorder::settle();
    // A send with no receiver behind it is dropped; the test passes by reaching its end.
    kept.send("after the end");
    worker.close();
    recorder.reset();
    SUCCEED();
}

TEST(BackgroundWorker, AClosedPortDropsWhatIsStillOnItsWay)
{
    PortRecorder recorder;
    BackgroundWorker worker;
    std::atomic<bool> done = false;
    runOn(worker, recorder, [&](WorkerParameters& parameters, ks::StopToken) {
        for (int i = 0; i < 100; ++i)
            parameters.sendPort().send("queued");
        done = true;
    });
    // Waits without running the event loop, so that everything stays queued.
    for (int i = 0; i < 5000 && !done; ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(done);
    std::this_thread::sleep_for(20ms); // lets the outcome reach the queue too
    // Closing the port drops the hundred queued messages and the outcome before the event loop
    // delivers any.
    recorder.port().close();
    PortRecorder::settle();
    EXPECT_TRUE(recorder.lines().empty());
    EXPECT_TRUE(recorder.port().isClosed());
}

TEST(BackgroundWorker, TheJobWorksOnACopyMadeAtHandOver)
{
    PortRecorder recorder;
    BackgroundWorker worker;
    NamedParameters parameters(WorkerParameters(recorder.sendPort(), english()), "at start");
    std::mutex gate;
    // The test holds the gate, so the job blocks on its first line until the window has renamed
    // its own object.
    std::unique_lock hold(gate);
    worker.run(
        [&](WorkerParameters& copy, ks::StopToken) {
            std::lock_guard wait(gate); // runs only once the window changed its object
            // The worker's copy is still a NamedParameters, since clone() copies it as what it is.
            auto& own = dynamic_cast<NamedParameters&>(copy);
            own.sendPort().send(own.name() + " / " + own.text().ready().toStdString());
            own.setName("changed by the job");
        },
        parameters, [&] { recorder.onCompleted(); }, [&](const WorkerError& e) { recorder.onFailed(e); });
    // A change after run returned does not reach the job, which still reads "at start".
    parameters.setName("changed by the window");
    hold.unlock();
    ASSERT_TRUE(recorder.waitForLines(2));
    EXPECT_EQ(recorder.lines(), (std::vector<std::string>{"text: at start / Ready", "completed"}));
    // Nor does the job's rename reach the window's object.
    EXPECT_EQ(parameters.name(), "changed by the window");
}

TEST(BackgroundWorker, RefusesParametersThatDoNotCopyThemselves)
{
    PortRecorder recorder;
    BackgroundWorker worker;
    const SlicedParameters parameters(recorder.sendPort(), english());
    try {
        worker.run([](WorkerParameters&, ks::StopToken) {}, parameters, [] {}, [](const WorkerError&) {});
        FAIL() << "expected a failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "SlicedParameters does not copy itself: its clone() gives WorkerParameters");
    }
    // A refused run never starts the worker.
    EXPECT_FALSE(worker.isStarted());
}

TEST(BackgroundWorker, RefusesAPortWithoutAReceiver)
{
    BackgroundWorker worker;
    // A default SendPort has no receiver, so run throws before any job is queued.
    const WorkerParameters parameters(SendPort(), english());
    EXPECT_THROW(worker.run([](WorkerParameters&, ks::StopToken) {}, parameters, [] {}, [](const WorkerError&) {}),
                 Exception);
}

namespace
{
struct Session
{
    std::string user;
};
} // namespace

TEST(BackgroundWorker, HasItsOwnServiceLocatorAndDrainsItsMicrotasksAfterEachJob)
{
    PortRecorder recorder;
    BackgroundWorker worker;
    // The test thread's locator holds a Session named "window".
    ServiceLocator::instance().registerSingleton(std::make_shared<Session>(Session{"window"}));

    runOn(worker, recorder, [](WorkerParameters& parameters, ks::StopToken) {
        auto& locator = ServiceLocator::instance();
        // The job's locator lacks the window's registration, so this sends "own locator".
        parameters.sendPort().send(locator.isRegistered<Session>() ? "sees the window's" : "own locator");
        locator.registerSingleton(std::make_shared<Session>(Session{"worker"}));
        const SendPort port = parameters.sendPort();
        // This microtask runs before the completion, because the worker drains microtasks after
        // each job.
        Microtasks::post([port] { port.send("microtask"); });
    });
    runOn(worker, recorder, [](WorkerParameters& parameters, ks::StopToken) {
        // The second job, on the same thread, still finds the Session the first one registered.
        parameters.sendPort().send("kept: " + ServiceLocator::instance().get<Session>()->user);
        ServiceLocator::instance().unregister<Session>();
    });
    ASSERT_TRUE(recorder.waitForLines(5));
    EXPECT_EQ(recorder.lines(),
              (std::vector<std::string>{"text: own locator", "text: microtask", "completed", "text: kept: worker",
                                        "completed"}));
    // The worker's registration and removal leave the window's Session as it was.
    EXPECT_EQ(ServiceLocator::instance().get<Session>()->user, "window");
    ServiceLocator::instance().unregister<Session>();
}
