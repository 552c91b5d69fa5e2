/*
 * Tests a runner that, when Start is pressed, validates a form, runs a job on a background worker,
 * turns what the job sends on its port into log lines, a breadcrumb trail and bus events, writes a
 * timestamped report, and ends each run as completed or failed. The fixture gives each test a
 * temporary home, a UTC zone, a test clock fixed at one instant and fast timings. `make` then
 * wires a form, a host and a controller together and records the `runEnded` outcome. Tests press
 * Start through the Qt event loop, wait on the log, the report or the outcome, and compare log
 * lines, crumbs, bus events, report text and screen-reader notifications. Cases in a loop reset
 * the controller and close the static background worker before the next case, and the fixture does
 * the same on teardown.
 */
#include "pkg_application_scaffold/widgets/scaffold/ks_notice_area.h"
#include "pkg_simple_runner/events/clear_event.h"
#include "pkg_simple_runner/events/form_info_event.h"
#include "pkg_simple_runner/events/ready_event.h"
#include "pkg_simple_runner/extensions/send_port_extension.h"
#include "pkg_simple_runner/models/worker_runner_model.h"
#include "pkg_simple_runner/pages/simple_runner_page_controller.h"
#include "pkg_simple_runner/providers/queue_item_provider.h"
#include "pkg_simple_runner/providers/queue_provider.h"
#include "pkg_simple_runner/vo/simple_runner_timings.h"
#include "pkg_simple_runner/widgets/exception_notice.h"
#include "pkg_simple_runner/widgets/miui10_anim_builder.h"
#include "pkg_simple_runner/widgets/worker_runner_controller.h"

#include "runner_test_support.h"

#include "pkg_core/vo/ks_build_version.h"
#include "pkg_core_ui/flux/ks_log_viewer_store.h"
#include "pkg_core_ui/utils/platform_util.h"
#include "pkg_core_ui/widgets/ks_accessible.h"
#include "pkg_simple_runner/providers/busy_provider.h"
#include "pkg_simple_runner/providers/my_form_is_valid_provider.h"

#include "ks_platform/date_time.h"
#include "ks_platform/exception.h"
#include "ks_testing/file_faults.h"
#include "ks_testing/temp_home.h"
#include "ks_testing/test_clock.h"
#include "ks_testing_qt/fake_timers.h"
#include "ks_testing_qt/screen_reader_events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

using namespace ks;
using namespace ks::testing;
using namespace std::chrono_literals;

namespace
{

// 2025-01-07 10:56:09.000 UTC.
Clock::TimePoint startTime()
{
    // The count is microseconds since the clock's epoch. Every timestamp expected in a report is
    // this instant, or this instant plus whatever a job advances the test clock by.
    return Clock::TimePoint(std::chrono::microseconds(1736247369000000LL));
}

// Reads the file as raw bytes into one string, so a test can compare a whole report, newlines
// included, with a single expected text.
std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names in `folder`, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    // directory_iterator yields entries in no specified order, so the names are sorted to make
    // comparisons with expected vectors stable.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The default parameters callback hands the worker a copy of the base parameters and ignores the
// widget and the form. Tests that need starting to fail pass their own callback instead.
std::unique_ptr<WorkerParameters> sameParameters(QWidget*, FormParametersProvider&, const WorkerParameters& base)
{
    return base.clone();
}

// A job that waits until the test lets it go, so that the lines of Start are logged at the
// start time before the job moves the clock on.
class Gate
{
public:
    // Releases every waiting job at once. A promise can be satisfied only once, so a second open
    // on the same gate would throw std::future_error.
    void open() { m_promise.set_value(); }
    // The wait is bounded, so a test that never opens the gate lets the job go on after ten
    // seconds instead of hanging. The timeout result is ignored.
    void wait() { m_future.wait_for(10s); }

private:
    std::promise<void> m_promise;
    // This initialiser reads m_promise, so m_promise must stay declared above m_future: members
    // are built in declaration order.
    std::shared_future<void> m_future = m_promise.get_future().share();
};

// Each test builds its runner through make, because the job, locale and parameters callback differ
// per test. Fields that make reads, such as fileCalls, must be set before it is called.
class WorkerRunnerControllerTest : public ::testing::Test
{
protected:
    // Log lines live outside the fixture and are read back through logLines(), so the log is
    // emptied first and every expected vector can start from the header.
    WorkerRunnerControllerTest() { clearLog(); }
    ~WorkerRunnerControllerTest() override
    {
        // The controller goes before the background worker is closed. The worker is reached
        // through a static call, so it outlives any one controller and is shut here explicitly.
        controller.reset();
        WorkerRunnerController::closeBackgroundWorker();
    }

    // A second call replaces the form, host and controller, and connects the new controller's
    // runEnded to the same `ended` field. Loops therefore clear `ended` before each start.
    void make(Worker::Callback job,
              const QLocale& locale = QLocale("en_US"),
              Worker::ParametersCallback parameters = sameParameters)
    {
        // The form names report.txt, yet tests expect the report at report.log: the runner writes
        // its report under the output file's name with a .log extension.
        form = std::make_shared<TestForm>(home.downloads() / "report.txt");
        host = std::make_unique<RunnerHost>(Worker(std::move(job), std::move(parameters)), form, locale);
        // fileCalls is passed as it stands at this moment, so a case that makes file steps fail
        // assigns fileCalls before calling make.
        controller
            = std::make_unique<WorkerRunnerController>(host->context(), formParametersReader<TestForm>(), fileCalls);
        controller->setUp();
        // The flag is turned into a word so waits can test for emptiness, which means no end yet,
        // and assertions can name the outcome.
        QObject::connect(controller.get(), &WorkerRunnerController::runEnded,
                         [this](bool completed) { ended = completed ? "completed" : "failed"; });
    }

    void start() { press(form); }

    // Start as a click runs it: in a step of the event loop, whose microtasks (the bus's
    // deliveries) run when the step ends, before the port's messages.
    void press(std::shared_ptr<FormParametersProvider> pressed)
    {
        // `done` and `pressed` are captured by reference. This is sound because waitUntil keeps
        // spinning the event loop in this frame until the timer has run the call.
        bool done = false;
        // The host context is the timer's receiver, so the press runs from the event loop as a
        // click would, and it is dropped if the context is destroyed first.
        QTimer::singleShot(0, &host->context(), [&] {
            controller->ON_Process(pressed, host->queue());
            done = true;
        });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }

    // Waits for the end of the run; its closing lines are in the log by then.
    bool runToEnd()
    {
        // The outcome is set from runEnded, so waiting for it suffices: the tests rely on the
        // closing lines having been logged before that signal.
        return waitUntil([this] { return !ended.empty(); });
    }

    // report.txt with its extension swapped, because the runner writes reports as .log (see make).
    std::filesystem::path reportFile() const { return home.downloads() / "report.log"; }

    // The runner page set up in the shown window over the controller made last, whose timers of what
    // a run leaves after its end are fake.
    struct RunnerPage
    {
        // The fake timer factory is installed before the window is shown and the page is set up,
        // so timers that a run creates after its end answer only to timers.advance.
        explicit RunnerPage(WorkerRunnerControllerTest& test)
            : page(test.host->context())
        {
            test.controller->setTimerFactory(timers.factory());
            test.host->window().show();
            page.setUp();
        }

        // Declared before `page`, so the timers are built first and outlive the page and anything
        // it still schedules when the page is destroyed.
        FakeTimers timers;
        SimpleRunnerPageController page;
    };

    // Reports go to this home's downloads folder. `home` is declared before `form`, so that path
    // exists when make builds the form.
    TempHome home;
    // Report timestamps are formatted in UTC, so the expected strings do not depend on the
    // machine's zone.
    ScopedTimeZone zone{"UTC"};
    // Stays at startTime until a job advances it, so a run that does not advance it has zero
    // elapsed time and its Ready line shows "--".
    TestClock clock{startTime()};
    // Shortened delays (the port close, notices, announcements) keep the waits short. Tests read
    // them through SimpleRunnerTimings::current() rather than hard-coding values.
    FastTimings timings;
    std::shared_ptr<TestForm> form;
    std::unique_ptr<RunnerHost> host;
    std::unique_ptr<WorkerRunnerController> controller;
    std::string ended;
    // How the runner writes its reports.
    WholeFileCalls fileCalls = WholeFileCalls::system();
};

} // namespace

// Zero and negative durations print "--". Any other value prints hours, minutes, seconds and six
// fractional digits, with the hours not wrapping at a day. Worked example: 3725004 ms is 3725 s
// and 4 ms, which is 1 h 2 min 5 s, printed "1:02:05.004000". 90000000 ms is 25 h.
TEST(WorkerRunnerController, FormatsTheElapsedTime)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "--"},
        {-5, "--"},
        {1, "0:00:00.001000"},
        {3512, "0:00:03.512000"},
        {59999, "0:00:59.999000"},
        {60000, "0:01:00.000000"},
        {3725004, "1:02:05.004000"},
        {90000000, "25:00:00.000000"},
    };
    // The millisecond count is streamed into each failure so it names the failing case.
    for (const auto& [milliseconds, text] : cases)
        EXPECT_EQ(WorkerRunnerController::getFormattedDuration(milliseconds).toStdString(), text) << milliseconds;
}

// The header reads package/version/user@host (platform). The version keeps only what follows its
// "Version " word, so "Version 0.0.12" gives "0.0.12", and an unknown user gives "--".
TEST(WorkerRunnerModel, LogHeaderNamesPackageVersionUserAndHost)
{
    const KSBuildVersion version("korvel_shop_duplicates_report", "Build 2025-01-07 - 10:56:09", "Revision 27338",
                                 "Version 0.0.12");
    EXPECT_EQ(WorkerRunnerModel(&version).logHeader(),
              "korvel_shop_duplicates_report/0.0.12/" + PlatformUtil::username().value_or("--") + "@"
                  + PlatformUtil::localHostname() + " (macos)");

    // The user name is read once per thread: a thread of its own sees the variables unset.
    std::string withoutUser;
    // A fresh thread is used because the user name is cached per thread (see above). Clearing the
    // variables here does not disturb the name the main thread already holds.
    std::thread([&] {
        // ScopedEnv unsets each name until the end of the lambda and then restores it. All three
        // names that the user lookup may consult are cleared.
        ScopedEnv user("USER", std::nullopt);
        ScopedEnv username("USERNAME", std::nullopt);
        ScopedEnv percent("%username%", std::nullopt);
        // With no build version, the package and version each print "--" as well, giving
        // "--/--/--".
        withoutUser = WorkerRunnerModel(nullptr).logHeader();
    }).join();
    EXPECT_EQ(withoutUser, "--/--/--@" + PlatformUtil::localHostname() + " (macos)");
}

// The gate holds the job until the four opening lines (header, dot, Start, dot) are logged at the
// start instant. The job then advances the clock by 3512 ms, so every later report line is stamped
// 3.512 s after the first and Ready shows "0:00:03.512000".
TEST_F(WorkerRunnerControllerTest, ACompletedRunLogsItsLinesClosesWithTheTimedReadyLineAndWritesTheReport)
{
    Gate gate;
    make([&](WorkerParameters& parameters, ks::StopToken) {
        gate.wait();
        clock.advance(3512ms);
        const SendPort& port = parameters.sendPort();
        // One message carrying several lines becomes one log line per line. A line starting with
        // '#' is bold, and an empty line stays as an empty plain line.
        port.send(std::string("Shop\n# Files\n\nlast"));
        sendBreadCrumb(port, "Data");
        sendProgress(port, 1, 2);
        sendProgressMessage(port, "file.pdf");
    });
    std::filesystem::create_directories(home.downloads());
    // An older report already sits at the report's path, to show that Start removes it before the
    // job has sent anything.
    std::ofstream(reportFile()) << "a report of an earlier run\n";

    start();
    // Waiting for exactly four lines proves the opening lines are in before the gate opens and
    // before the job moves the clock.
    ASSERT_TRUE(waitUntil([] { return logLines().size() == 4; }));
    EXPECT_FALSE(std::filesystem::exists(reportFile())) << "an old report is deleted at Start";
    gate.open();
    // Waiting for the report rather than the outcome makes the file's contents checkable. By then
    // the run has already ended.
    ASSERT_TRUE(waitUntil([this] { return std::filesystem::exists(reportFile()); }));

    EXPECT_EQ(ended, "completed");
    const std::vector<std::string> expected{
        "info plain: " + expectedLogHeader(),
        "info plain: .",
        "info plain: Start",
        "info plain: .",
        "info plain: Shop",
        "info bold: # Files",
        "info plain: ",
        "info plain: last",
        "info plain: .",
        "info plain: Ready (0:00:03.512000)",
    };
    EXPECT_EQ(logLines(), expected);
    EXPECT_EQ(crumbLines(), (std::vector<std::string>{"Start", "Data", "Ready"}));
    // Progress events pass to the bus in arrival order. A progress message becomes a secondary
    // event with zero counts and the file name.
    EXPECT_EQ(host->events(),
              (std::vector<std::string>{"BusyEvent", "ClearEvent", "ProgressEvent 1/2",
                                        "ProgressEvent 0/0 secondary \"file.pdf\"", "ReadyEvent"}));
    // The report holds each log line's text after a millisecond timestamp and two spaces. Level
    // and style are dropped, so "# Files" is stored without its bold.
    EXPECT_EQ(readFile(reportFile()),
              "2025-01-07 10:56:09.000  " + expectedLogHeader()
                  + "\n"
                    "2025-01-07 10:56:09.000  .\n"
                    "2025-01-07 10:56:09.000  Start\n"
                    "2025-01-07 10:56:09.000  .\n"
                    "2025-01-07 10:56:12.512  Shop\n"
                    "2025-01-07 10:56:12.512  # Files\n"
                    "2025-01-07 10:56:12.512  \n"
                    "2025-01-07 10:56:12.512  last\n"
                    "2025-01-07 10:56:12.512  .\n"
                    "2025-01-07 10:56:12.512  Ready (0:00:03.512000)\n");
    EXPECT_FALSE(controller->model()->aborting());
    // Start validates the form once per press.
    EXPECT_EQ(form->validations, 1);
}

// The closing summary takes the level of the worst entry. The queue item for this form receives
// the run's errors and warnings. The message "Error: two\nlines" adds two errors, because a text
// starting with the English error word makes each of its lines an error, so the second case counts
// 3.
TEST_F(WorkerRunnerControllerTest, TheSummaryFollowsTheWorstEntryAndTheQueueGetsThisFormsLists)
{
    struct Case
    {
        std::function<void(const SendPort&)> job;
        std::vector<std::string> closing;
        std::size_t errors;
        std::size_t warnings;
    };
    const Case cases[] = {
        {[](const SendPort& port) { sendWarning(port, "careful"); },
         {"info plain: .", "info plain: Ready (--)", "info plain: .", "warning bold: Completed with warnings"},
         0,
         1},
        {[](const SendPort& port) {
             sendWarning(port, "careful");
             sendError(port, "broken");
             port.send(std::string("Error: two\nlines"));
         },
         {"info plain: .", "info plain: Ready (--)", "info plain: .", "error bold: Completed with errors"},
         3,
         1},
    };
    for (const Case& c : cases) {
        make([&](WorkerParameters& parameters, ks::StopToken) { c.job(parameters.sendPort()); });
        // The item wraps the same form that is pressed, so the controller can match it in the
        // queue and fill its lists.
        auto item = std::make_shared<QueueItemProvider>(form);
        host->queue()->items().push_back(item);
        // `ended` still holds the previous case's word, because make connects the new controller
        // to the same field.
        ended.clear();
        start();
        ASSERT_TRUE(waitUntil([this] { return std::filesystem::exists(reportFile()); }));
        const auto lines = logLines();
        ASSERT_GE(lines.size(), c.closing.size());
        EXPECT_EQ(std::vector<std::string>(lines.end() - c.closing.size(), lines.end()), c.closing);
        EXPECT_EQ(item->errors().size(), c.errors);
        EXPECT_EQ(item->warnings().size(), c.warnings);
        // Removing the report lets the next case's wait on the report's existence mean that case's
        // report, not this one's.
        std::filesystem::remove(reportFile());
        controller.reset();
        WorkerRunnerController::closeBackgroundWorker();
    }
}

// A message whose first word is the error word of the window's language ("Error" in en_US, "Fout"
// in nl_NL) turns every one of its lines into a bold error, including '#' lines. The other
// language's word logs as plain text. The closing words and the last crumb follow the locale as
// well.
TEST_F(WorkerRunnerControllerTest, ATextBeginningWithTheErrorWordOfTheWindowsLanguageIsLoggedAsBoldErrors)
{
    struct Case
    {
        const char* locale;
        std::vector<std::string> job;
        std::vector<std::string> logged;
        const char* ready;
        const char* summary;
    };
    const Case cases[] = {
        {"en_US",
         {"Error in\nsecond line", "plain\n#bold", "Fout here"},
         {"error bold: Error in", "error bold: second line", "info plain: plain", "info bold: #bold",
          "info plain: Fout here"},
         "Ready (--)",
         "error bold: Completed with errors"},
        {"nl_NL",
         {"Error here", "Fout in\n#line"},
         {"info plain: Error here", "error bold: Fout in", "error bold: #line"},
         "Klaar (--)",
         "error bold: Voltooid met fouten"},
    };
    for (const Case& c : cases) {
        make(
            [&](WorkerParameters& parameters, ks::StopToken) {
                for (const auto& text : c.job)
                    parameters.sendPort().send(text);
            },
            QLocale(c.locale));
        ended.clear();
        start();
        ASSERT_TRUE(runToEnd());
        // Every run opens with the same four lines, whatever the locale, and the job's lines
        // follow them.
        std::vector<std::string> expected{"info plain: " + expectedLogHeader(), "info plain: .", "info plain: Start",
                                          "info plain: ."};
        expected.insert(expected.end(), c.logged.begin(), c.logged.end());
        expected.insert(expected.end(),
                        {"info plain: .", std::string("info plain: ") + c.ready, "info plain: .", c.summary});
        EXPECT_EQ(logLines(), expected) << c.locale;
        EXPECT_EQ(crumbLines().back(), c.locale == std::string("en_US") ? "Ready" : "Klaar");
        controller.reset();
        WorkerRunnerController::closeBackgroundWorker();
    }
}

// An exception with no stack trace logs one plain error line, prefixed "Exception: ". The run
// fails with the failure lines and shows no toast; toasts are for exceptions that carry a trace,
// as a later test shows. The old report is still removed at Start, no new report is written, and
// the model is left aborting.
TEST_F(WorkerRunnerControllerTest, ARefusedCallFailsTheRunWithItsTextAsErrorLinesAndNoReport)
{
    make([](WorkerParameters&, ks::StopToken) {
        // A refused back-end call: an exception without a stack trace.
        throw Exception("Instance of 'ErrorResult'");
    });
    std::filesystem::create_directories(home.downloads());
    std::ofstream(reportFile()) << "old\n";

    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(ended, "failed");
    // Gives anything still queued after the end time to arrive, so the assertions below see the
    // final state.
    settle(100ms);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{
                  "info plain: " + expectedLogHeader(),
                  "info plain: .",
                  "info plain: Start",
                  "info plain: .",
                  "error plain: Exception: Instance of 'ErrorResult'",
                  "info plain: .",
                  "error plain: Error",
                  "error plain: Processing is aborted, output may be incomplete (or removed)!",
              }));
    EXPECT_EQ(crumbLines(), (std::vector<std::string>{"Start", "Error"}));
    EXPECT_EQ(host->events(), (std::vector<std::string>{"BusyEvent", "ClearEvent", "ReadyEvent"}));
    EXPECT_FALSE(std::filesystem::exists(reportFile()));
    EXPECT_TRUE(host->toasts().empty());
    EXPECT_TRUE(controller->model()->aborting());
}

// A hundred thousand messages, sent as fast as the job can, and the same with pauses that let the
// window take them in many smaller batches: all arrive, in order, and the run completes with its
// report holding every line.
TEST_F(WorkerRunnerControllerTest, AHundredThousandMessagesArriveInOrderAndTheRunCompletes)
{
    // One hundred thousand messages split into three kinds: every fourth message, from index 3, is
    // a secondary progress event (25000); every hundredth, from 0, is an error (1000); the rest
    // are plain lines.
    constexpr int kMessages = 100000;
    struct Case
    {
        const char* name;
        int pauseEvery;
    };
    // With pauseEvery equal to kMessages, only the last index pauses, so "burst" sends without a
    // break. "with pauses" sleeps after indexes 1999, 3999 and so on.
    const Case cases[] = {{"burst", kMessages}, {"with pauses", 2000}};
    for (const Case& c : cases) {
        make([&](WorkerParameters& parameters, ks::StopToken) {
            const SendPort& port = parameters.sendPort();
            for (int i = 0; i < kMessages; ++i) {
                // A multiple of 100 is also a multiple of 4, so i % 4 == 0 whenever i % 100 == 0:
                // the progress and error branches never overlap.
                if (i % 4 == 3)
                    sendProgressSecondary(port, i, kMessages);
                else if (i % 100 == 0)
                    sendError(port, "error " + std::to_string(i));
                else
                    port.send(std::to_string(i));
                if (i % c.pauseEvery == c.pauseEvery - 1)
                    std::this_thread::sleep_for(1ms);
            }
        });
        ended.clear();
        start();
        // A large budget, because a hundred thousand messages must each be logged and later
        // written to the report.
        ASSERT_TRUE(waitUntil([this] { return !ended.empty(); }, 120s)) << c.name;
        EXPECT_EQ(ended, "completed") << c.name;

        std::vector<std::string> expected{"info plain: " + expectedLogHeader(), "info plain: .", "info plain: Start",
                                          "info plain: ."};
        std::string report;
        for (const auto& line : expected)
            report += "2025-01-07 10:56:09.000  " + line.substr(line.find(": ") + 2) + "\n";
        std::vector<std::string> progress;
        for (int i = 0; i < kMessages; ++i) {
            if (i % 4 == 3) {
                progress.push_back("ProgressEvent " + std::to_string(i) + "/" + std::to_string(kMessages)
                                   + " secondary");
                continue;
            }
            const std::string text = i % 100 == 0 ? "error " + std::to_string(i) : std::to_string(i);
            expected.push_back((i % 100 == 0 ? "error plain: " : "info plain: ") + text);
            report += "2025-01-07 10:56:09.000  " + text + "\n";
        }
        // Errors were sent, so the summary is "Completed with errors". Ready shows "--" because
        // the clock never moved.
        for (const char* closing : {".", "Ready (--)", ".", "Completed with errors"})
            report += std::string("2025-01-07 10:56:09.000  ") + closing + "\n";
        expected.insert(
            expected.end(),
            {"info plain: .", "info plain: Ready (--)", "info plain: .", "error bold: Completed with errors"});
        EXPECT_EQ(logLines(), expected) << c.name;
        EXPECT_EQ(readFile(reportFile()), report) << c.name;
        // Dropping the first two events (Busy, Clear) and the last (Ready) leaves exactly the
        // progress events, to be checked in order.
        std::vector<std::string> events(host->events().begin() + 2, host->events().end() - 1);
        EXPECT_EQ(events, progress) << c.name;
        std::filesystem::remove(reportFile());
        controller.reset();
        WorkerRunnerController::closeBackgroundWorker();
    }
}

// A report that cannot be written whole fails the run, and says so once, in the window's
// language: one line names the file and the system's reason, the failure lines follow, and
// nothing says that the run is ready or completed: neither a line, nor the trail, nor the ready
// notice. The folder holds neither the report nor a temporary file; an older report beside it
// stays as it was.
TEST_F(WorkerRunnerControllerTest, AReportThatCannotBeWrittenFailsTheRunAndLeavesNothingBehind)
{
    // Each case fails one step of writing the report whole (first write, later write, sync, link,
    // rename, folder sync) with a system error number, optionally on a base that offers no unnamed
    // temporary files.
    struct Case
    {
        FileStep step;
        int error;
        const char* locale;
        WholeFileCalls calls;
    };
    const Case cases[] = {
        {FileStep::firstWrite, ENOSPC, "en_US", WholeFileCalls::system()},
        {FileStep::firstWrite, ENOSPC, "nl_NL", WholeFileCalls::system()},
        {FileStep::laterWrite, EIO, "nl_NL", WholeFileCalls::system()},
        {FileStep::sync, EIO, "en_US", WholeFileCalls::system()},
        {FileStep::link, EACCES, "nl_NL", WholeFileCalls::system()},
        {FileStep::rename, EACCES, "en_US", withoutUnnamedFiles()},
        // The new file has its name by then: a failed run still leaves no report.
        {FileStep::folderSync, EIO, "nl_NL", WholeFileCalls::system()},
    };
    for (const Case& c : cases) {
        const bool dutch = std::string(c.locale) == "nl_NL";
        // Set before make, because make hands the current fileCalls to the new controller.
        fileCalls = failingAt(c.step, c.error, c.calls);
        make(
            [](WorkerParameters& parameters, ks::StopToken) {
                parameters.sendPort().send(std::string("a line"));
                sendWarning(parameters.sendPort(), "careful");
            },
            QLocale(c.locale));
        // The page controller is set up so that the busy flag is driven as in the window and can
        // be checked as off after the failure.
        SimpleRunnerPageController page(host->context());
        page.setUp();
        auto item = std::make_shared<QueueItemProvider>(form);
        host->queue()->items().push_back(item);
        std::filesystem::create_directories(home.downloads());
        // A report from another run, beside the new one, must survive untouched.
        std::ofstream(home.downloads() / "older.log") << "an older report\n";
        ended.clear();
        start();
        ASSERT_TRUE(runToEnd()) << toString(c.step);
        settle(100ms);

        // The common reasons in the window's language, others in the system's words.
        const std::string reason = dutch && c.error == EACCES ? "Toegang geweigerd"
            : dutch && c.error == ENOSPC                      ? "Geen ruimte meer op de schijf"
                                                              : std::generic_category().message(c.error);
        EXPECT_EQ(ended, "failed") << toString(c.step);
        EXPECT_EQ(logLines(),
                  (std::vector<std::string>{
                      "info plain: " + expectedLogHeader(),
                      "info plain: .",
                      "info plain: Start",
                      "info plain: .",
                      "info plain: a line",
                      "warning bold: careful",
                      dutch ? "error plain: Het rapport is niet opgeslagen: \"" + reportFile().string()
                              + "\" kan niet worden geschreven: " + reason
                            : "error plain: The report was not saved: \"" + reportFile().string()
                              + "\" cannot be written: " + reason,
                      "info plain: .",
                      dutch ? "error plain: Fout" : "error plain: Error",
                      dutch ? "error plain: Verwerking is afgebroken, de uitvoer kan onvolledig zijn (of verwijderd)!"
                            : "error plain: Processing is aborted, output may be incomplete (or removed)!",
                  }))
            << toString(c.step);
        EXPECT_EQ(crumbLines(), (std::vector<std::string>{"Start", dutch ? "Fout" : "Error"})) << toString(c.step);
        EXPECT_EQ(host->events(), (std::vector<std::string>{"BusyEvent", "ClearEvent", "ReadyEvent"}))
            << toString(c.step);
        // The failure path still turns the busy flag off, as the ReadyEvent in the list above
        // suggests.
        EXPECT_FALSE(host->busy()->busy()) << toString(c.step);
        EXPECT_TRUE(controller->model()->aborting()) << toString(c.step);
        // The job sent a warning, but the item stays empty: queue lists are filled only for
        // completed runs.
        EXPECT_TRUE(item->warnings().empty()) << "the queue is not told of a failed run";
        // Only the older report remains: neither the report nor any temporary file from the failed
        // write is left in the folder.
        EXPECT_EQ(namesIn(home.downloads()), std::vector<std::string>{"older.log"}) << toString(c.step);
        EXPECT_EQ(readFile(home.downloads() / "older.log"), "an older report\n");
        controller.reset();
        WorkerRunnerController::closeBackgroundWorker();
    }
}

// Whatever failed, a run ends in one way: the failure lines and the trail's Error step, a screen
// reader told that processing is aborted, then the busy flag off and the ready notice of every run,
// all in the window's language. The reader hears of the failure as a notification showing, which
// stays in the window for a reader that gets to it seconds later, and then goes.
TEST_F(WorkerRunnerControllerTest, EveryFailedRunEndsAlikeAndAReaderHearsItFailedBeforeTheReadyNotice)
{
    // Three causes of failure (a refused back-end call, an exception with a trace, a report that
    // cannot be written), each in two languages, must end with the same last three lines, the
    // Error crumb, the busy flag off and the same ready notice.
    struct Case
    {
        const char* kind;
        const char* locale;
        Worker::Callback job;
        WholeFileCalls calls;
    };
    const auto refused = [](WorkerParameters&, ks::StopToken) { throw Exception("Instance of 'ErrorResult'"); };
    const auto thrown = [](WorkerParameters&, ks::StopToken) { throw Exception("The folder is gone", "#0 frame\n"); };
    const auto completes
        = [](WorkerParameters& parameters, ks::StopToken) { parameters.sendPort().send(std::string("a line")); };
    const Case cases[] = {
        {"back-end error", "en_US", refused, WholeFileCalls::system()},
        {"back-end error", "nl_NL", refused, WholeFileCalls::system()},
        {"job exception", "en_US", thrown, WholeFileCalls::system()},
        {"job exception", "nl_NL", thrown, WholeFileCalls::system()},
        {"report not saved", "en_US", completes, failingAt(FileStep::firstWrite, EROFS, WholeFileCalls::system())},
        {"report not saved", "nl_NL", completes, failingAt(FileStep::firstWrite, EROFS, WholeFileCalls::system())},
    };
    for (const Case& c : cases) {
        const bool dutch = std::string(c.locale) == "nl_NL";
        const std::string row = std::string(c.kind) + " in " + c.locale;
        const std::string aborted = dutch ? "Verwerking is afgebroken, de uitvoer kan onvolledig zijn (of verwijderd)!"
                                          : "Processing is aborted, output may be incomplete (or removed)!";
        // Only the "report not saved" cases fail a file step; for the others `calls` is the
        // system's own set.
        fileCalls = c.calls;
        make(c.job, QLocale(c.locale));
        // Shows the window with fake timers, so the announcement's stay in the window can be
        // stepped exactly below.
        RunnerPage shown(*this);
        ScreenReaderEvents heard;
        // Whether the reader had heard of the failure when the run was said to be ready.
        std::optional<bool> heardBeforeReady;
        // Checked at the moment ReadyEvent is emitted. The subscription captures locals of this
        // iteration, so it is cancelled before the iteration ends.
        auto ready = host->bus().on<ReadyEvent>(
            [&](const ReadyEvent&) { heardBeforeReady = heard.announced(QString::fromStdString(aborted)); });
        ended.clear();
        start();
        ASSERT_TRUE(runToEnd()) << row;
        // The ready notice may appear after runEnded, so the test waits for it before checking.
        ASSERT_TRUE(waitUntil([&] { return !host->notices().empty(); })) << row;
        settle(100ms);

        EXPECT_EQ(ended, "failed") << row;
        const auto lines = logLines();
        ASSERT_GE(lines.size(), 3u) << row;
        EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
                  (std::vector<std::string>{"info plain: .", dutch ? "error plain: Fout" : "error plain: Error",
                                            "error plain: " + aborted}))
            << row;
        // Only a failed report write adds the line naming the file. EROFS has Dutch wording here
        // as well.
        if (std::string(c.kind) == "report not saved") {
            const std::string file = "\"" + reportFile().string() + "\"";
            EXPECT_EQ(lines[lines.size() - 4],
                      dutch ? "error plain: Het rapport is niet opgeslagen: " + file
                              + " kan niet worden geschreven: Alleen-lezen bestandssysteem"
                            : "error plain: The report was not saved: " + file
                              + " cannot be written: Read-only file system")
                << row;
        }
        EXPECT_EQ(crumbLines().back(), dutch ? "Fout" : "Error") << row;
        EXPECT_EQ(host->events().back(), "ReadyEvent") << row;
        EXPECT_FALSE(host->busy()->busy()) << row;
        // Failed runs show the same ready notice as completed ones, in the window's language.
        EXPECT_EQ(host->notices(), (std::vector<std::string>{dutch ? "Klaar... (300 ms)" : "Ready... (300 ms)"}))
            << row;
        EXPECT_EQ(heardBeforeReady, true) << row;
        EXPECT_FALSE(std::filesystem::exists(reportFile())) << row;

        // Counts the window's notifications carrying the aborted text. Zero means the notification
        // has left the window.
        const auto told = [&] {
            const auto names = ScreenReaderEvents::notificationsIn(&host->window());
            return std::count(names.begin(), names.end(), aborted);
        };
        // One millisecond short of kAnnouncementKept, the notification must still be in the
        // window. One more millisecond must remove it.
        shown.timers.advance(KSAccessible::kAnnouncementKept - 1ms);
        QApplication::processEvents();
        EXPECT_EQ(told(), 1) << row << ": still in the window, named, for a reader that is behind";
        shown.timers.advance(1ms);
        EXPECT_TRUE(waitUntil([&] { return told() == 0; })) << row << ": gone after its time";
        // The handler captures `heard` and `heardBeforeReady`, which die with this iteration, so
        // it is cancelled before the next one subscribes.
        ready.cancel();
        controller.reset();
        WorkerRunnerController::closeBackgroundWorker();
    }
}

// Every completed run tells a screen reader how it went (the worst entry of its log, or neither
// errors nor warnings) and where its report is, in the window's language, once, before the run is
// said to be ready: a reader speaks in turn what it was told, so the ready notice and the focus
// back on Start come after it.
TEST_F(WorkerRunnerControllerTest, EveryCompletedRunTellsAReaderItsOutcomeAndItsReportBeforeTheReadyNotice)
{
    // The told text joins the outcome (plain, with warnings, with errors) with the report's name
    // and folder, in the window's language.
    struct Case
    {
        const char* locale;
        std::function<void(const SendPort&)> job;
        const char* told;
    };
    const auto clean = [](const SendPort& port) { port.send(std::string("a line")); };
    const auto warned = [](const SendPort& port) { sendWarning(port, "careful"); };
    const auto failed = [](const SendPort& port) {
        sendWarning(port, "careful");
        sendError(port, "broken");
    };
    const Case cases[] = {
        {"en_US", clean, "Completed. The report report.log is in the folder Downloads."},
        {"nl_NL", clean, "Voltooid. Het rapport report.log staat in de map Downloads."},
        {"en_US", warned, "Completed with warnings. The report report.log is in the folder Downloads."},
        {"nl_NL", warned, "Voltooid met waarschuwingen. Het rapport report.log staat in de map Downloads."},
        {"en_US", failed, "Completed with errors. The report report.log is in the folder Downloads."},
        {"nl_NL", failed, "Voltooid met fouten. Het rapport report.log staat in de map Downloads."},
    };
    for (const Case& c : cases) {
        make([&](WorkerParameters& parameters, ks::StopToken) { c.job(parameters.sendPort()); }, QLocale(c.locale));
        RunnerPage shown(*this);
        ScreenReaderEvents heard;
        // What the reader had been told of the run's end when the run was said to be ready.
        std::optional<std::vector<std::string>> toldBeforeReady;
        // Records every notification in the window at ReadyEvent. The comparison below demands
        // exactly one, the outcome, already present by then.
        auto ready = host->bus().on<ReadyEvent>(
            [&](const ReadyEvent&) { toldBeforeReady = ScreenReaderEvents::notificationsIn(&host->window()); });
        ended.clear();
        start();
        ASSERT_TRUE(runToEnd()) << c.told;
        ASSERT_TRUE(waitUntil([&] { return !host->notices().empty(); })) << c.told;

        EXPECT_EQ(ended, "completed") << c.told;
        EXPECT_TRUE(std::filesystem::exists(reportFile())) << c.told;
        EXPECT_TRUE(heard.announced(c.told)) << c.told;
        // A vector of one element: the outcome was told exactly once, and before the run was said
        // to be ready.
        EXPECT_EQ(toldBeforeReady, std::vector<std::string>{c.told});
        ready.cancel();
        // Removed so the next case's existence check sees only its own report.
        std::filesystem::remove(reportFile());
        controller.reset();
        WorkerRunnerController::closeBackgroundWorker();
    }
}

// A report whose write was cut off by a crash (kill -9) of an earlier run, where the system offers
// no unnamed files and the temporary had a name: the next run's report, named after another
// moment, removes what it left, and nothing that is not a report's.
TEST_F(WorkerRunnerControllerTest, WhatACrashedReportWriteLeftIsGoneAfterTheNextRun)
{
    std::filesystem::create_directories(home.downloads());
    const std::filesystem::path earlier = home.downloads() / "Korvel_shop_report_2025-01-07_10-50-00-000.log";
    // EXPECT_EXIT runs the write in a child process that is killed by SIGKILL during a later
    // write. Without unnamed files, the temporary has a name, and the killed write leaves it
    // behind in the real folder.
    EXPECT_EXIT(
        writeFileWhole(earlier, std::string(100000, 'x'), killedAt(FileStep::laterWrite, withoutUnnamedFiles())),
        ::testing::KilledBySignal(SIGKILL), "");
    const std::vector<std::string> before = namesIn(home.downloads());
    ASSERT_EQ(before.size(), 1u);
    // The leftover is a hidden file: a dot, the report's name, a ".ks-partial-" marker and a
    // suffix.
    EXPECT_TRUE(before[0].starts_with(".Korvel_shop_report_2025-01-07_10-50-00-000.log.ks-partial-")) << before[0];
    // It has the partial-file marker but is not named after a report, so the next run's cleanup
    // must leave it alone.
    const std::string thesis = ".thesis.docx.ks-partial-abc128";
    std::ofstream(home.downloads() / thesis) << "the user's\n";

    fileCalls = withoutUnnamedFiles();
    make([](WorkerParameters& parameters, ks::StopToken) { parameters.sendPort().send(std::string("a line")); });
    // The output file names another moment, so the new report (written as .log) does not share a
    // name with the crashed one and has to clean up the leftover by pattern.
    form->outputFile = home.downloads() / "Korvel_shop_report_2025-01-07_10-56-09-000.txt";
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(ended, "completed");
    // Sorted by name, the dot-prefixed file comes first. The crashed report's partial file is gone
    // and the new report is there.
    EXPECT_EQ(namesIn(home.downloads()),
              (std::vector<std::string>{thesis, "Korvel_shop_report_2025-01-07_10-56-09-000.log"}));
}

// The same on a real file system that has no room left.
TEST_F(WorkerRunnerControllerTest, AReportOnAFullFileSystemFailsTheRunAndLeavesNoEmptyFile)
{
    // Needs a real file system that is full. Where none can be set up, the test is skipped with
    // the given reason.
    const FullFileSystem full;
    if (full.unavailable())
        GTEST_SKIP() << *full.unavailable();
    make([](WorkerParameters& parameters, ks::StopToken) { parameters.sendPort().send(std::string("a line")); });
    form->outputFile = full.path() / "report.txt";
    start();
    ASSERT_TRUE(runToEnd());
    settle(100ms);
    EXPECT_EQ(ended, "failed");
    const auto lines = logLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{
                  "error plain: The report was not saved: \"" + (full.path() / "report.log").string()
                      + "\" cannot be written: No space left on device",
                  "info plain: .",
                  "error plain: Error",
                  "error plain: Processing is aborted, output may be incomplete (or removed)!",
              }));
    // Only the file that filled the system remains: no empty report, no temporary.
    EXPECT_EQ(namesIn(full.path()), std::vector<std::string>{FullFileSystem::kFiller});
}

// A trace turns the message into a bold error line, followed by one plain line per frame with
// blank lines dropped. The trail gains a step between Start and Error, and one toast shows the
// message.
TEST_F(WorkerRunnerControllerTest, AnExceptionWithAStackTraceShowsItsMessageStackNoticeAndRedStep)
{
    make([](WorkerParameters&, ks::StopToken) {
        throw Exception("The folder is gone", "#0 first frame\n\n#1 second frame\n");
    });
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(ended, "failed");
    const auto lines = logLines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()),
              (std::vector<std::string>{
                  "error bold: The folder is gone",
                  "error plain: #0 first frame",
                  "error plain: #1 second frame",
                  "info plain: .",
                  "error plain: Error",
                  "error plain: Processing is aborted, output may be incomplete (or removed)!",
              }));
    EXPECT_EQ(crumbLines(), (std::vector<std::string>{"Start", "Exception #FFDC3545", "Error"}));

    // This is the one toast of the run, holding an ExceptionNotice with the exception's message.
    ASSERT_EQ(host->toasts().size(), 1u);
    auto* notice = host->toasts().front()->findChild<ExceptionNotice*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->message(), "The folder is gone");
    // It goes after its time (shortened here).
    EXPECT_TRUE(waitUntil([this] { return host->toasts().empty(); }, 2s));
}

namespace
{

// A form whose validation answers true without naming an output file.
class FormWithoutFile : public TestForm
{
public:
    // An empty output path, so validation passes while no report can be named.
    FormWithoutFile()
        : TestForm({})
    { }
    bool doValidate(QWidget* context) override
    {
        // Marks the form valid through its provider, as a real form's validation would, so that
        // only the missing file stops the run.
        read<MyFormIsValidProvider>(context)->setValid(true);
        return true;
    }
};

} // namespace

// When building the parameters throws, or the form names no output file, the run fails before any
// job starts. Only the failure lines are logged, the trail ends at Error, and only ReadyEvent
// reaches the bus.
TEST_F(WorkerRunnerControllerTest, FailuresWhileStartingTakeTheFailurePathWithoutARun)
{
    struct Case
    {
        const char* name;
        Worker::ParametersCallback parameters;
        std::shared_ptr<TestForm> form;
        std::string failure;
    };
    const Case cases[] = {
        {"parameters callback throws",
         [](QWidget*, FormParametersProvider&, const WorkerParameters&) -> std::unique_ptr<WorkerParameters> {
             throw std::runtime_error("no Tessel registered");
         },
         nullptr, "error plain: no Tessel registered"},
        {"no output file", sameParameters, std::make_shared<FormWithoutFile>(),
         "error plain: Exception: The form holds no output file."},
    };
    for (const Case& c : cases) {
        bool jobRan = false;
        make([&](WorkerParameters&, ks::StopToken) { jobRan = true; }, QLocale("en_US"), c.parameters);
        // Empties the model's store, so the log holds only this case's lines. When starting fails,
        // no header or Start lines are written.
        WorkerRunnerModel::store().actions().clear();
        ended.clear();
        // The fixture's form for the throwing callback; the form without a file for the other
        // case.
        press(c.form ? c.form : form);
        // Waits for both the outcome and the four failure lines, as the lines may arrive after
        // runEnded.
        ASSERT_TRUE(waitUntil([this] { return !ended.empty() && logLines().size() >= 4; })) << c.name;
        settle();
        EXPECT_EQ(ended, "failed") << c.name;
        EXPECT_EQ(logLines(),
                  (std::vector<std::string>{
                      c.failure,
                      "info plain: .",
                      "error plain: Error",
                      "error plain: Processing is aborted, output may be incomplete (or removed)!",
                  }))
            << c.name;
        EXPECT_EQ(crumbLines().back(), "Error") << c.name;
        // No BusyEvent or ClearEvent: the run never began, yet ReadyEvent still releases whoever
        // waits for the end.
        EXPECT_EQ(host->events(), (std::vector<std::string>{"ReadyEvent"})) << c.name;
        EXPECT_FALSE(jobRan) << c.name;
        controller.reset();
    }
}

// A form that answers false to validation is asked once, and then nothing starts: no bus events,
// no outcome and no job.
TEST_F(WorkerRunnerControllerTest, AFormThatDoesNotValidateStartsNothing)
{
    bool jobRan = false;
    make([&](WorkerParameters&, ks::StopToken) { jobRan = true; });
    form->answer = false;
    int notified = 0;
    // Counts notifications to the form's listeners, which Start sends before it validates.
    form->addListener(&host->context(), [&] { ++notified; });
    start();
    settle(100ms);
    EXPECT_EQ(form->validations, 1);
    EXPECT_GE(notified, 1) << "Start tells the form's listeners first";
    EXPECT_TRUE(host->events().empty());
    EXPECT_TRUE(ended.empty());
    EXPECT_FALSE(jobRan);
}

// After the run ends, the port is still listened to for portClose. A message within that time is
// logged; one sent after it is not.
TEST_F(WorkerRunnerControllerTest, ThePortIsListenedToUntilItsDelayAfterTheEndOfTheRun)
{
    // The job hands its port out, so the test can send on it after the run has ended.
    std::promise<SendPort> kept;
    make([&](WorkerParameters& parameters, ks::StopToken) { kept.set_value(parameters.sendPort()); });
    start();
    ASSERT_TRUE(runToEnd());
    const SendPort port = kept.get_future().get();

    port.send(std::string("late but in time"));
    ASSERT_TRUE(waitUntil([] { return logLines().back() == "info plain: late but in time"; }));
    // Waits beyond the close delay, with 100 ms to spare, before sending again.
    settle(SimpleRunnerTimings::current().portClose + 100ms);
    port.send(std::string("too late"));
    settle();
    EXPECT_EQ(logLines().back(), "info plain: late but in time");
}

// Port messages drive the window: a ClearEvent empties the log and the trail, a FormInfoEvent logs
// its text and goes to the bus, and a ReadyEvent from the job ends the run with its Ready line and
// no summary.
TEST_F(WorkerRunnerControllerTest, PortEventsClearTheLogEndAbortingOrGoToTheEventBus)
{
    make([](WorkerParameters& parameters, ks::StopToken) {
        const SendPort& port = parameters.sendPort();
        port.send(std::string("before the clear"));
        port.send(ClearEvent());
        port.send(std::string("after the clear"));
        port.send(FormInfoEvent("a form says"));
        port.send(ReadyEvent());
    });
    // The flag is set before Start, so its false value afterwards shows that the run cleared it.
    controller->model()->setAborting(true);
    start();
    ASSERT_TRUE(runToEnd());
    settle();
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"info plain: after the clear", "info plain: a form says", "info plain: .",
                                        "info plain: Ready (--)"}));
    EXPECT_EQ(crumbLines(), (std::vector<std::string>{"Ready"}));
    EXPECT_EQ(host->events(),
              (std::vector<std::string>{"BusyEvent", "ClearEvent", "FormInfoEvent a form says", "ReadyEvent"}));
    EXPECT_FALSE(controller->model()->aborting());
}

// Destroying the controller while the job waits does not stop the run: the job's later line is
// logged, the report is written and ReadyEvent is still emitted.
TEST_F(WorkerRunnerControllerTest, ARunGoesOnWhenItsRunnerIsDisposed)
{
    Gate gate;
    make([&](WorkerParameters& parameters, ks::StopToken) {
        gate.wait();
        parameters.sendPort().send(std::string("after the runner"));
    });
    start();
    // The four opening lines show the run is under way before its runner is disposed.
    ASSERT_TRUE(waitUntil([] { return logLines().size() == 4; }));
    controller.reset();
    gate.open();
    ASSERT_TRUE(waitUntil([this] { return std::filesystem::exists(reportFile()); }));
    EXPECT_EQ(logLines().at(4), "info plain: after the runner");
    EXPECT_EQ(host->events().back(), "ReadyEvent");
}

// The frame rises by 20 × (1 − t) pixels, with no sideways move. Its opacity is 0.2 + t capped at
// 1, so t = 0.5 gives 10 px and 0.7, and from t = 0.8 on the opacity is 1.
TEST(Miui10AnimBuilder, RisesTwentyPixelsWhileFadingInFromOneFifth)
{
    const std::tuple<double, double, double> cases[]
        = {{0.0, 20.0, 0.2}, {0.5, 10.0, 0.7}, {0.8, 4.0, 1.0}, {1.0, 0.0, 1.0}};
    for (const auto& [t, offset, opacity] : cases) {
        const KSToastFrame frame = Miui10AnimBuilder::buildWidget(t);
        EXPECT_DOUBLE_EQ(frame.offset.x(), 0.0) << t;
        EXPECT_DOUBLE_EQ(frame.offset.y(), offset) << t;
        EXPECT_DOUBLE_EQ(frame.opacity, opacity) << t;
    }
}

// A second notice replaces the first at once. It slides in to the top edge, centred horizontally,
// lets mouse events pass through, and leaves after the exceptionNotice time.
TEST(ExceptionNotice, ANewNoticeDismissesTheOneStillShowingAndSitsAtTheTopCentre)
{
    QWidget window;
    window.resize(1280, 720);
    window.show();
    // The notice's time passes only when the test says, so a slow machine cannot end it early.
    FakeTimers timers;
    // The notice area's timers are fake, so its lifetime ends only when the test advances them.
    KSNoticeArea::of(&window).setTimerFactory(timers.factory());
    showExceptionNotice(&window, "first");
    showExceptionNotice(&window, "second");
    const auto toasts = KSNoticeArea::of(&window).toasts();
    ASSERT_EQ(toasts.size(), 1u);
    const QPointer<QWidget> toast = toasts.front();
    auto* notice = toast->findChild<ExceptionNotice*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->message(), "second");
    // The dismissed notice's entrance was under way: it must not run on after its notice is gone.
    ASSERT_TRUE(waitUntil([&] { return toast && toast->y() == 0; }));
    // Centred: with a 1280 px window, x is half of what the toast's width leaves over.
    EXPECT_EQ(toast->x(), (1280 - toast->width()) / 2);
    EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents));

    // One millisecond before exceptionNotice the toast stays. One more millisecond removes it.
    timers.advance(SimpleRunnerTimings::current().exceptionNotice - 1ms);
    EXPECT_EQ(KSNoticeArea::of(&window).toasts().size(), 1u);
    timers.advance(1ms);
    EXPECT_TRUE(KSNoticeArea::of(&window).toasts().empty()) << "gone after its time";
    // The QPointer turns null once the toast widget is deleted, after it has been removed from the
    // area.
    EXPECT_TRUE(waitUntil([&] { return toast.isNull(); }));
}

// Start pressed again the moment a run comes back (its ReadyEvent, which turns the busy flag off),
// each press fixing a new output file: every run's report is whole, under its own name, holding
// its own lines and nothing of the next run.
TEST_F(WorkerRunnerControllerTest, StartPressedAgainTheMomentARunEndsKeepsEveryReportWhole)
{
    // Twenty runs, each started from inside the previous run's ReadyEvent handler.
    constexpr int kRuns = 20;
    // Atomic, because the job increments it on the worker thread while the main thread reads it.
    std::atomic<int> runs = 0;
    make([&](WorkerParameters& parameters, ks::StopToken) {
        parameters.sendPort().send("run " + std::to_string(++runs));
    });
    // Each run names its own .txt output file, and each report is expected as the matching .log.
    const auto fileOf = [this](int run) { return home.downloads() / ("report-" + std::to_string(run) + ".txt"); };
    int pressed = 0;
    // Calls ON_Process directly rather than through press, because it runs inside a bus handler
    // already on the event loop.
    const auto pressNext = [&] {
        form->outputFile = fileOf(++pressed);
        controller->ON_Process(form, host->queue());
    };
    auto subscription = host->bus().on<ReadyEvent>([&](const ReadyEvent&) {
        if (pressed < kRuns)
            pressNext();
    });
    // A null pointer with a deleter: when it goes out of scope, even after a failed ASSERT returns
    // early, the deleter cancels the subscription before the captured locals die.
    const std::shared_ptr<void> cancel(nullptr, [&](void*) { subscription.cancel(); });
    // The first press, like the later ones, runs from the event loop.
    QTimer::singleShot(0, &host->context(), pressNext);
    ASSERT_TRUE(waitUntil([&] { return pressed == kRuns && ended == "completed" && runs == kRuns; }, 30s));
    // The twentieth report may land after the last outcome, so the test waits for it before
    // reading all of them.
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(home.downloads() / "report-20.log"); }));
    settle(100ms);

    for (int run = 1; run <= kRuns; ++run) {
        EXPECT_EQ(readFile(home.downloads() / ("report-" + std::to_string(run) + ".log")),
                  "2025-01-07 10:56:09.000  " + expectedLogHeader()
                      + "\n"
                        "2025-01-07 10:56:09.000  .\n"
                        "2025-01-07 10:56:09.000  Start\n"
                        "2025-01-07 10:56:09.000  .\n"
                        "2025-01-07 10:56:09.000  run "
                      + std::to_string(run)
                      + "\n"
                        "2025-01-07 10:56:09.000  .\n"
                        "2025-01-07 10:56:09.000  Ready (--)\n")
            << run;
    }
    std::size_t reports = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.downloads()))
        reports += entry.path().extension() == ".log";
    EXPECT_EQ(reports, std::size_t(kRuns));
    EXPECT_EQ(logLines().back(), "info plain: Ready (--)");
}
