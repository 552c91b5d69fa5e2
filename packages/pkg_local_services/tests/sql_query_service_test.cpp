/*
 * Tests the SQL query service, which finds a mono executable and a connector file, then runs the
 * connector under mono as a child process. The fixture builds a fake application folder holding
 * the connector, plus a fake mono shell script whose body each test chooses. Scripts write their
 * process id to a file, and `kill(pid, 0)` then tells whether that child is still around or has
 * been collected. `start` gives a future of the connector's process id, or -1 when the connector
 * ended or reported a busy port. `stop` gives a future that completes after the stop delay, and
 * fake timers let some tests step through both delays exactly.
 */
#include "fake_tools.h"

#include "ks_platform/process_exception.h"
#include "pkg_local_services/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/services/sql_query_service.h"

#include "ks_testing_qt/fake_timers.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <signal.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ks::testing::FakeTools;

namespace
{

// The services' timers and processes need an application object.
class CoreApplication : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Only one QCoreApplication may exist per process. If one already exists it is left alone,
        // `m_app` stays empty, and TearDown then destroys nothing.
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QCoreApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    // QCoreApplication keeps references to argc and argv, so they must outlive it; holding them as
    // members of the environment keeps them alive exactly as long as `m_app`.
    int m_argc = 1;
    char m_name[16] = "tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};
// The test framework takes ownership of the environment and calls its SetUp before the first test
// and its TearDown after the last.
[[maybe_unused]] ::testing::Environment* const coreApplication
    = ::testing::AddGlobalTestEnvironment(new CoreApplication);

const char* const kBundle = "/assets/packages/pkg_sql_socket_connection";
const char* const kConnector = "/bin/macos/Quorvex.exe";

// The parent folders are created first, since the stream alone will not create them. Only the
// file's existence matters to the service, not its contents.
void touch(const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "connector";
}

// Gone for good: ended and collected by whoever started it.
bool reaped(pid_t pid)
{
    // Signal 0 sends nothing and only checks the id. A child that has ended but not been collected
    // still exists, so ESRCH appears only once it has been waited for.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

bool runningUnreaped(pid_t pid)
{
    // This is also true for an ended but uncollected child, so it tells "not yet collected" rather
    // than "still working".
    return ::kill(pid, 0) == 0;
}

class SqlQueryServiceTest : public ::testing::Test
{
protected:
    SqlQueryServiceTest()
        : app(tools.folder("app"))
    {
        // Without the connector at this bundle path under `app`, the presence check in makeService
        // would fail for every test.
        touch(app + kBundle + kConnector);
    }

    // A service over a fake mono with the given shell body; the body can write its process id
    // with `echo $$ > <pidFile>`.
    std::unique_ptr<ks::SqlQueryService> makeService(const std::string& monoBody,
                                                     std::chrono::milliseconds checkDelay = 150ms,
                                                     std::chrono::milliseconds stopDelay = 100ms,
                                                     ks::TimerFactory timers = {})
    {
        // The fake mono sits alone in its own folder, and that folder is the only mono folder the
        // service is given.
        tools.add("mono", "mono", monoBody);
        ks::SqlQueryServiceOptions options;
        options.monoFolders = {tools.folder("mono")};
        options.executableFolder = app;
        options.startCheckDelay = checkDelay;
        options.stopDelay = stopDelay;
        // Everything the connector prints is appended to `output`, which tests poll with
        // eventually.
        options.echo = [this](const std::string& text) { output += text; };
        // An empty factory leaves the service's own timers in place. Only tests that step time
        // pass fake ones.
        if (timers)
            options.timers = std::move(timers);
        auto service = std::make_unique<ks::SqlQueryService>(options);
        EXPECT_TRUE(service->isPresent());
        return service;
    }

    std::string pidFile() const { return (tools.root() / "pid").string(); }
    // `$$` is the shell's process id. Scripts that end in `exec sleep` keep that id, so the
    // written id is the very process the service started and reports.
    std::string writePid() const { return "echo $$ > '" + pidFile() + "'\n"; }
    // The process id the connector script wrote; waits (bounded) until it has, since a busy
    // machine may start the script later than the start check.
    pid_t connectorPid() const
    {
        // A missing or half-written file leaves `pid` at 0 and the wait goes on. After five
        // seconds 0 is returned, which the tests' `> 0` checks catch.
        pid_t pid = 0;
        (void)QTest::qWaitFor(
            [&] {
                std::ifstream(pidFile()) >> pid;
                return pid > 0;
            },
            5000);
        return pid;
    }

    template <class T>
    static bool finishes(const QFuture<T>& future, std::chrono::milliseconds limit = 10s)
    {
        // qWaitFor keeps processing events while it waits, which the service's processes and
        // timers need in order to complete the future.
        return QTest::qWaitFor([&] { return future.isFinished(); }, static_cast<int>(limit.count()));
    }

    static bool eventually(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

    FakeTools tools;
    const std::string app;
    std::string output;
};

} // namespace

TEST_F(SqlQueryServiceTest, FindsMonoAndTheConnectorFolder)
{
    const std::string beside = app + kBundle + kConnector;
    struct Case
    {
        std::string executableFolder;
        std::optional<std::string> variable;
        std::string connector;
    };
    const std::string bare = tools.folder("bare");
    const std::string macos = tools.folder("Korvel.app/Contents/MacOS");
    const std::string configured = tools.folder("configured");
    touch(tools.root().string() + "/Korvel.app/Contents/Resources" + kBundle + kConnector);
    touch(configured + kConnector);
    // In the bundle case the variable is ignored, and a trailing "/" on the executable folder does
    // not double the separator. For ".../Korvel.app/Contents/MacOS" the bundle is looked for in
    // the sibling Resources folder.
    const Case cases[] = {
        {app, std::nullopt, beside},
        {app + "/", "/elsewhere", beside},
        {macos, std::nullopt, macos + "/../Resources" + kBundle + kConnector},
        // Not found in the bundle: the variable's folder, without its last "/", else the
        // executable's folder (never the working directory).
        {bare, configured + "/", configured + kConnector},
        {bare, std::nullopt, bare + kConnector},
        {bare, "", bare + kConnector},
    };
    tools.add("mono", "mono", "exit 0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executableFolder + " " + c.variable.value_or("(unset)"));
        ks::testing::ScopedEnv variable("PKG_SQL_SOCKET_CONNECTION", c.variable);
        ks::SqlQueryServiceOptions options;
        // The empty and relative entries are skipped, so the mono found is the one in the absolute
        // folder.
        options.monoFolders = {"", "relative", tools.folder("mono")};
        options.executableFolder = c.executableFolder;
        ks::SqlQueryService service(options);
        // A path is reported even where no file exists, as in the bare cases without a configured
        // folder. Presence follows the file's existence.
        EXPECT_EQ(service.isPresent(), fs::exists(c.connector));
        EXPECT_EQ(service.monoPath(), tools.folder("mono") + "/mono");
        EXPECT_EQ(service.connectorPath(), c.connector);
    }

    ks::SqlQueryServiceOptions options;
    options.monoFolders = {tools.folder("empty")};
    ks::SqlQueryService withoutMono(options);
    // A missing mono makes isPresent throw with an install hint instead of returning false.
    try {
        withoutMono.isPresent();
        FAIL() << "no hint";
    } catch (const ks::LocalServiceNotPresentException& e) {
        EXPECT_EQ(e.message(),
                  "Go to 'https://www.mono-project.com' and follow the directions to install the Mono "
                  ".NET framework.");
    }
}

TEST_F(SqlQueryServiceTest, AQuietConnectorRunsUntilStopped)
{
    auto service = makeService(writePid() + "exec sleep 30");
    const QFuture<qint64> started = service->start();
    ASSERT_TRUE(finishes(started));
    const pid_t pid = connectorPid();
    EXPECT_GT(pid, 0);
    EXPECT_EQ(started.result(), pid);
    // The fake tools log each invocation, showing that mono was run exactly once with the
    // connector path and a port argument.
    EXPECT_EQ(tools.runs("mono " + app + kBundle + kConnector + " 10980"), 1);
    EXPECT_TRUE(runningUnreaped(pid));

    const QFuture<void> stopped = service->stop();
    EXPECT_FALSE(stopped.isFinished()); // it waits for the port to come free
    ASSERT_TRUE(finishes(stopped));
    EXPECT_TRUE(eventually([&] { return reaped(pid); }));
}

TEST_F(SqlQueryServiceTest, ABusyPortStopsTheConnector)
{
    const struct
    {
        const char* body;
        const char* complaint; // the connector's last words
    } cases[] = {
        {"echo 'Unhandled Exception:'\necho 'System.Net.Sockets.SocketException (0x80004005): Address already in use' "
         ">&2",
         "Address already in use"},
        {"echo 'bind: Address already in use'", "bind: Address already in use"},
        {"echo 'System.Net.Sockets.SocketException'", "System.Net.Sockets.SocketException"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        output.clear();
        fs::remove(pidFile()); // the connector of the case before wrote it too
        ks::testing::FakeTimers timers;
        // The start check is 2000 ms and the stop delay 300 ms, both on fake timers, so only
        // `timers.advance` moves them.
        auto service = makeService(writePid() + c.body + "\nexec sleep 30", 2000ms, 300ms, timers.factory());
        const QFuture<qint64> started = service->start();
        const pid_t pid = connectorPid();
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(eventually([&] { return output.find(c.complaint) != std::string::npos; }));

        // Decided at the end of the start check: the connector is signalled, and the start completes
        // once the stop's wait for the port to come free is over.
        timers.advance(1999ms);
        EXPECT_FALSE(started.isFinished());
        EXPECT_TRUE(runningUnreaped(pid));
        timers.advance(1ms);
        EXPECT_TRUE(eventually([&] { return reaped(pid); }));
        // The check fired at 2000 ms and signalled the connector. The start completes only after
        // the full 300 ms stop delay, at 299 + 1 ms, with -1.
        timers.advance(299ms);
        EXPECT_FALSE(started.isFinished());
        timers.advance(1ms);
        ASSERT_TRUE(started.isFinished());
        EXPECT_EQ(started.result(), -1);
        // Nothing is left to stop.
        EXPECT_TRUE(service->stop().isFinished());
        // Both the check and the stop-delay timer have fired, so nothing is left scheduled.
        EXPECT_EQ(timers.pending(), 0);
    }
}

TEST_F(SqlQueryServiceTest, AConnectorThatHasEndedIsNotStarted)
{
    ks::testing::FakeTimers timers;
    auto service = makeService(writePid() + "echo starting\nexit 0", 2000ms, 100ms, timers.factory());
    const QFuture<qint64> started = service->start();
    const pid_t pid = connectorPid();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(eventually([&] { return reaped(pid); }));
    // The connector has already ended, yet the result still waits for the 2000 ms check before
    // giving -1. Its output was echoed meanwhile.
    EXPECT_FALSE(started.isFinished());
    timers.advance(2000ms);
    ASSERT_TRUE(started.isFinished());
    EXPECT_EQ(started.result(), -1);
    EXPECT_EQ(output, "starting\n");
}

TEST_F(SqlQueryServiceTest, StopWithNothingRunningCompletesAtOnce)
{
    // The stop delay would show if stop waited.
    const std::string go = (tools.root() / "go").string();
    // The script loops until the `go` file appears, so the connector stays alive for as long as
    // the test needs.
    auto service = makeService(writePid() + "while [ ! -e '" + go + "' ]; do sleep 0.05; done", 150ms, 60s);
    EXPECT_TRUE(service->stop().isFinished());

    const QFuture<qint64> started = service->start();
    ASSERT_TRUE(finishes(started));
    const pid_t pid = connectorPid();
    EXPECT_EQ(started.result(), pid);
    // The connector ends by itself: it is not signalled later (its id may be another's by then).
    touch(go);
    ASSERT_TRUE(eventually([&] { return reaped(pid); }));
    // After the connector ended on its own, stop completes at once, without the 60 s delay.
    EXPECT_TRUE(service->stop().isFinished());
}

TEST_F(SqlQueryServiceTest, ASecondStartStopsTheFirstConnector)
{
    auto service = makeService(writePid() + "exec sleep 30");
    const QFuture<qint64> first = service->start();
    ASSERT_TRUE(finishes(first));
    const pid_t firstPid = connectorPid();
    EXPECT_EQ(first.result(), firstPid);

    // Removing the first id makes connectorPid wait for the second connector to write its own.
    fs::remove(pidFile());
    const QFuture<qint64> second = service->start();
    ASSERT_TRUE(finishes(second));
    const pid_t secondPid = connectorPid();
    EXPECT_NE(secondPid, firstPid);
    EXPECT_EQ(second.result(), secondPid);
    // The first connector is ended by the second start, while the second keeps running until stop.
    EXPECT_TRUE(eventually([&] { return reaped(firstPid); }));
    EXPECT_TRUE(runningUnreaped(secondPid));

    ASSERT_TRUE(finishes(service->stop()));
    EXPECT_TRUE(eventually([&] { return reaped(secondPid); }));
}

TEST_F(SqlQueryServiceTest, OutputKeepsComingAfterTheStartAndBadBytesAreReplaced)
{
    const std::string go = (tools.root() / "go").string();
    // `\377` is a byte that is not valid UTF-8. The connector's output is expected back with it
    // replaced by the UTF-8 encoding of U+FFFD.
    auto service = makeService("printf 'ok \\377\\n'\nwhile [ ! -e '" + go
                               + "' ]; do sleep 0.05; done\necho 'later: Address already in use'\nexec sleep 30");
    const QFuture<qint64> started = service->start();
    ASSERT_TRUE(finishes(started));
    EXPECT_GT(started.result(), 0);
    // On a loaded machine the first words may come after the start check.
    EXPECT_TRUE(eventually([&] { return !output.empty(); }));
    EXPECT_EQ(output, "ok \xEF\xBF\xBD\n");
    touch(go);
    // The busy-port text arrives after the start has completed, and here it is simply appended to
    // `output`.
    EXPECT_TRUE(eventually([&] { return output.find("later") != std::string::npos; }));
    EXPECT_EQ(output, "ok \xEF\xBF\xBD\nlater: Address already in use\n");
    ASSERT_TRUE(finishes(service->stop()));
}

TEST_F(SqlQueryServiceTest, AMonoThatCannotBeStartedFailsTheStart)
{
    auto service = makeService("exit 0");
    // Dropping the execute bit makes mono fail to start. The future then holds a ProcessException,
    // which `result()` rethrows.
    fs::permissions(service->monoPath(), fs::perms::owner_read | fs::perms::owner_write);
    const QFuture<qint64> started = service->start();
    ASSERT_TRUE(finishes(started));
    EXPECT_THROW(started.result(), ks::ProcessException);
    EXPECT_TRUE(service->stop().isFinished());
}

TEST_F(SqlQueryServiceTest, TheConnectorEndsWithTheService)
{
    auto service = makeService(writePid() + "exec sleep 30");
    const QFuture<qint64> started = service->start();
    ASSERT_TRUE(finishes(started));
    const pid_t pid = connectorPid();
    ASSERT_EQ(started.result(), pid);
    // Destroying the service ends and collects the connector before returning, so `reaped` is
    // checked at once rather than through eventually.
    service.reset();
    EXPECT_TRUE(reaped(pid));
}
