/*
 * Checks the start-up helpers. It covers turning the command line into a Configuration and logging
 * the arguments, and logging the configuration. It covers asking the back-end its API level,
 * either at once with a time limit or in the background through ApiLevelRequest, and logging
 * either the answer or why none came. It also checks the logging set-up, which holds back info
 * lines and discards the toolkit's debug output. LogCapture collects logger lines by logger name,
 * and DebugOutputCapture collects whatever reaches the Qt message handler, so each test can
 * compare exact lines.
 */
#include "korvel_shop_duplicates_report/start_up.h"

#include "pkg_simple_runner/application/simple_runner.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"
#include "tessel_desktop/core/configuration.h"

#include "ks_testing/log_capture.h"
#include "ks_testing/stub_http_server.h"
#include "ks_testing/tls_front.h"

#include "ks_platform/arg_parser_exception.h"
#include "ks_platform/date_time.h"
#include "ks_platform/logger.h"
#include "ks_platform/service_locator.h"

#include "build_settings.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

using namespace korvel;
using ks::testing::LogCapture;
using ks::testing::StubHttpServer;
using ks::testing::StubReply;

namespace
{

using Args = std::vector<std::string>;

// Both hosts come from the build settings, so the expected URLs below only fix the scheme, port
// and path put around them.
const std::string kProductionHost = ks::build::kTesselProductionHost;
const std::string kTestHost = ks::build::kTesselTestHost;

// The thread's locator holds a user model (the socket address reads its session id) and, where a
// test names one, the configuration, for the test's length.
class StartUpTest : public ::testing::Test
{
protected:
    // Resetting first drops anything an earlier test left in the locator, so each test starts with
    // only a fresh user model.
    void SetUp() override
    {
        ks::ServiceLocator::instance().reset();
        ks::ServiceLocator::instance().registerSingleton<ks::KSApiUserModel>(std::make_shared<ks::KSApiUserModel>());
    }
    // Resetting again keeps the configuration and model registered here from reaching the next
    // test.
    void TearDown() override { ks::ServiceLocator::instance().reset(); }

    // The fixture's one configuration is set and registered, so logApiLevel and ApiLevelRequest
    // read their REST address from it; a test that builds a local Configuration leaves the locator
    // without one.
    void useConfiguration(const std::string& restUrl)
    {
        configuration->setOptions({{"rest", restUrl}});
        ks::ServiceLocator::instance().registerSingleton<ks::IConfiguration>(configuration);
    }

    // The back-end at `server` answers the API-level request with "3", after `delay`.
    void answerApiLevelAfter(StubHttpServer& server, std::chrono::milliseconds delay)
    {
        // The reply is queued before the configuration points at the server, so the first
        // API-level request gets it; the delay holds the answer back for the timeout, background
        // and cancel cases.
        StubReply reply = StubReply::text("3", "text/plain; charset=utf-8");
        reply.delay = delay;
        server.enqueue(reply);
        useConfiguration(server.url());
    }

    std::shared_ptr<ks::Configuration> configuration = std::make_shared<ks::Configuration>();
};

// Collects what reaches the toolkit's debug output while it lives.
class DebugOutputCapture
{
public:
    DebugOutputCapture()
    {
        // The handler is a lambda without captures so it can serve as a plain QtMessageHandler,
        // which is why the lines live in a static; clearing them starts each capture empty.
        s_lines.clear();
        // The handler in place before is kept so the destructor can put it back.
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { s_lines.push_back(text.toStdString()); });
    }
    // Once the old handler is back, capturing stops, but s_lines keeps its lines until the next
    // capture is built.
    ~DebugOutputCapture() { qInstallMessageHandler(m_previous); }

    static std::vector<std::string> s_lines;

private:
    QtMessageHandler m_previous;
};
std::vector<std::string> DebugOutputCapture::s_lines;

} // namespace

TEST_F(StartUpTest, TheCommandLineChoosesTheBackEnd)
{
    struct Case
    {
        Args arguments;
        std::string rest;
        std::string socket;
        std::string argsLine;
    };
    const std::string productionRest = "https://" + kProductionHost;
    const std::string productionSocket = "ws://" + kProductionHost + "/stomp?";
    const std::string testRest = "https://" + kTestHost;
    const std::string testSocket = "wss://" + kTestHost + ":8182/stomp?";
    // Only an empty list keeps the production defaults; any argument at all, even plain words or
    // "--", makes every URL not given take the test host. Values may come joined with "=", as the
    // next word, or straight after a short flag, and after "--" an option-like word is only a
    // word.
    const Case cases[] = {
        {{}, productionRest, productionSocket, "ARGS: []"},
        {{"--rest=http://rest.invalid:8080"},
         "http://rest.invalid:8080",
         testSocket,
         "ARGS: [--rest=http://rest.invalid:8080]"},
        {{"-r", "http://rest.invalid"}, "http://rest.invalid", testSocket, "ARGS: [-r, http://rest.invalid]"},
        {{"--socket", "ws://socket.invalid/stomp"},
         testRest,
         "ws://socket.invalid/stomp?",
         "ARGS: [--socket, ws://socket.invalid/stomp]"},
        {{"-sws://socket.invalid/stomp", "-r", "http://rest.invalid"},
         "http://rest.invalid",
         "ws://socket.invalid/stomp?",
         "ARGS: [-sws://socket.invalid/stomp, -r, http://rest.invalid]"},
        // Words that are no option set nothing, whatever they look like.
        {{"just", "words"}, testRest, testSocket, "ARGS: [just, words]"},
        {{"--rest", "http://rest.invalid", "word"},
         "http://rest.invalid",
         testSocket,
         "ARGS: [--rest, http://rest.invalid, word]"},
        {{"--", "-s", "ws://socket.invalid/stomp"}, testRest, testSocket, "ARGS: [--, -s, ws://socket.invalid/stomp]"},
    };
    for (const auto& c : cases) {
        const std::string label = ::testing::PrintToString(c.arguments);
        LogCapture log;
        ks::Configuration configuration;
        // nullopt lets start-up go on; the help cases below get 0 instead.
        EXPECT_EQ(initCommandLineArguments(configuration, c.arguments), std::nullopt) << label;
        EXPECT_EQ(configuration.restUrl(), c.rest) << label;
        EXPECT_EQ(configuration.socketUrl(), c.socket) << label;
        // Exactly one line is logged, the arguments as given, joined by ", " inside brackets.
        EXPECT_EQ(log.lines("Main"), std::vector<std::string>{"INFO: " + c.argsLine}) << label;
    }
}

TEST_F(StartUpTest, HelpLogsTheUsageAndEndsTheProcess)
{
    const std::pair<Args, const char*> cases[] = {
        {{"--help"}, "INFO: ARGS: [--help]"},
        {{"-r", "http://rest.invalid", "--help", "word"}, "INFO: ARGS: [-r, http://rest.invalid, --help, word]"},
    };
    // Help wins wherever it stands, even after a valued option and before a stray word, and the
    // usage follows the ARGS line.
    for (const auto& [arguments, argsLine] : cases) {
        LogCapture log;
        ks::Configuration configuration;
        EXPECT_EQ(initCommandLineArguments(configuration, arguments), 0);
        EXPECT_EQ(log.lines("Main"),
                  (std::vector<std::string>{argsLine,
                                            "INFO: Usage:\n"
                                            "    --help      Display help\n"
                                            "-r, --rest      url for rest web-service calls\n"
                                            "-s, --socket    url for socket connection\n\n"}));
    }
}

TEST_F(StartUpTest, ARejectedCommandLineFailsAndChangesNothing)
{
    const std::pair<Args, const char*> cases[] = {
        {{"--user=anna"}, "Could not find an option named \"--user\"."},
        {{"-x"}, "Could not find an option or flag \"-x\"."},
        {{"--rest"}, "Missing argument for \"rest\"."},
        {{"--no-help"}, "Cannot negate option \"help\"."},
    };
    for (const auto& [arguments, message] : cases) {
        LogCapture log;
        ks::Configuration configuration;
        configuration.setOptions({{"rest", "http://before.invalid"}});
        try {
            // Each of these throws ArgParserException; the checks after it show that parsing fails
            // before any option is applied or any ARGS line logged.
            initCommandLineArguments(configuration, arguments);
            ADD_FAILURE() << "accepted " << ::testing::PrintToString(arguments);
        } catch (const ks::ArgParserException& e) {
            EXPECT_STREQ(e.what(), message);
        }
        EXPECT_EQ(configuration.restUrl(), "http://before.invalid");
        EXPECT_TRUE(log.lines("Main").empty());
    }
}

TEST_F(StartUpTest, TheConfigurationIsLoggedWithAlignedLabels)
{
    LogCapture log;
    ks::Configuration configuration;
    // Labels are padded to one column. The socket URL gains "?", and servername is the REST URL's
    // host without its port or path; the other values are the configuration's defaults.
    configuration.setOptions({{"rest", "https://tessel.invalid:8443/base"}, {"socket", "wss://tessel.invalid/stomp"}});
    logConfiguration(configuration);
    EXPECT_EQ(log.lines("Main"),
              (std::vector<std::string>{
                  "INFO: mutable data store: true",
                  "INFO: restUrl:            https://tessel.invalid:8443/base",
                  "INFO: socketUrl:          wss://tessel.invalid/stomp?",
                  "INFO: useRestForSocket:   false",
                  "INFO: folder:             configuration",
                  "INFO: rootCustomer:       Kestrane",
                  "INFO: servername:         tessel.invalid",
              }));
}

TEST_F(StartUpTest, TheServersApiLevelIsLoggedForAnAnswerOfAnyStatus)
{
    StubHttpServer server;
    server.enqueue(StubReply::text("3", "text/plain; charset=utf-8"));
    // The second call gets a 503, and its body is still logged as the level, so the line shows
    // whatever text came back whatever the status.
    server.enqueue(StubReply::text("maintenance", "text/plain; charset=utf-8", 503));
    // The REST address carries a path, and the request goes to that path plus "/api/version", as
    // checked at the end.
    useConfiguration(server.url() + "/tessel");

    LogCapture log;
    // Each call logs the client level first, then the server's answer, so two calls give four
    // lines in that order.
    logApiLevel();
    logApiLevel();
    EXPECT_EQ(log.lines("Main"),
              (std::vector<std::string>{
                  "INFO: Client API Level:   1",
                  "INFO: Server API Level:   3",
                  "INFO: Client API Level:   1",
                  "INFO: Server API Level:   maintenance",
              }));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/tessel/api/version");
}

TEST_F(StartUpTest, AFailedApiLevelRequestIsLoggedAndStartUpGoesOn)
{
    // No one listens on this port, so the connection fails; logApiLevel catches it and logs the
    // exception's type and message where the level would be.
    useConfiguration("http://127.0.0.1:" + std::to_string(StubHttpServer::unusedPort()));
    LogCapture log;
    EXPECT_NO_THROW(logApiLevel());
    const auto lines = log.lines("Main");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "INFO: Client API Level:   1");
    EXPECT_TRUE(lines[1].starts_with("INFO: Server API Level:   HttpException: Connection failed: ")) << lines[1];
}

TEST_F(StartUpTest, OverTlsTheApiLevelLineNamesWhyTheBackEndWasNotReached)
{
    StubHttpServer server;
    server.setHandler([](const auto&) { return StubReply::text("3", "text/plain; charset=utf-8"); });
    ks::testing::TlsTestFront front(server.port());
    useConfiguration(front.url());

    LogCapture log;
    // This request fails the certificate check at the front, so it never reaches the server behind
    // it.
    logApiLevel(); // the system's store does not know the front's authority
    // From here the front's authority is trusted for later clients, so the second call reaches the
    // server and logs "3".
    front.trustForEveryClient();
    logApiLevel();
    EXPECT_EQ(log.lines("Main"),
              (std::vector<std::string>{
                  "INFO: Client API Level:   1",
                  "INFO: Server API Level:   HttpException: Certificate not trusted: SSL certificate problem: unable "
                  "to get local issuer certificate (host 127.0.0.1, port "
                      + std::to_string(front.port()) + ").",
                  "INFO: Client API Level:   1",
                  "INFO: Server API Level:   3",
              }));
    // Only the trusted call's request arrived, since the refused handshake ended at the front.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(StartUpTest, AnApiLevelThatTakesTooLongIsGivenUpAndStartUpGoesOn)
{
    StubHttpServer server;
    answerApiLevelAfter(server, std::chrono::seconds(20));

    LogCapture log;
    const auto started = std::chrono::steady_clock::now();
    // The reply is held back 20 seconds but the limit here is 200 ms, so the request is cancelled
    // and logged as an HttpException; the five-second bound shows the reply was not waited for.
    logApiLevel(std::chrono::milliseconds(200));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(log.lines("Main"),
              (std::vector<std::string>{
                  "INFO: Client API Level:   1",
                  "INFO: Server API Level:   HttpException: The request was cancelled (host "
                  "127.0.0.1, port "
                      + std::to_string(server.port()) + ").",
              }));
}

// Start-up builds the window while the back-end answers: the request goes on after the
// constructor has returned, and finish() waits for its answer.
TEST_F(StartUpTest, AnApiLevelRequestGoesOnWhileTheCallerWorksAndFinishWaitsForItsAnswer)
{
    StubHttpServer server;
    answerApiLevelAfter(server, std::chrono::milliseconds(400));

    LogCapture log;
    // Building the request logs the client line at once and sends the request; the server line
    // waits for finish().
    ApiLevelRequest request;
    EXPECT_EQ(log.lines("Main"), (std::vector<std::string>{"INFO: Client API Level:   1"}));
    request.finish();
    // A second finish() adds no line and sends nothing, so finish() may be called more than once.
    request.finish();
    EXPECT_EQ(log.lines("Main"),
              (std::vector<std::string>{"INFO: Client API Level:   1", "INFO: Server API Level:   3"}));
    EXPECT_EQ(server.requests().size(), 1u);
}

// A start-up that fails while the request is under way (the window could not be built) does not
// wait for a silent back-end, nor log an answer.
TEST_F(StartUpTest, AnUnfinishedApiLevelRequestIsCancelledWhenDropped)
{
    StubHttpServer server;
    answerApiLevelAfter(server, std::chrono::seconds(20));

    LogCapture log;
    const auto started = std::chrono::steady_clock::now();
    {
        ApiLevelRequest request;
        // Waiting until the server has the request makes sure it is under way when the object is
        // destroyed.
        ASSERT_TRUE(server.waitForRequests(1));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(log.lines("Main"), (std::vector<std::string>{"INFO: Client API Level:   1"}));
}

TEST_F(StartUpTest, LoggingKeepsInfoLinesBackAndSendsTheRestToTheDiscardedDebugOutput)
{
    LogCapture log; // restores the root level afterwards
    QtMessageHandler before = nullptr;
    {
        DebugOutputCapture debug;
        initLogging();
        // Set up again, and as the frame does next: each replaces the one before, adding nothing.
        initLogging();
        ks::SimpleRunnerStartUp::initLogging();
        EXPECT_EQ(ks::Logger::rootLevel(), ks::Level::WARNING);
        // The toolkit's own debug output is discarded from here on.
        qDebug("from the toolkit");
        ks::Logger::get("Main").warning("discarded as well");
        EXPECT_TRUE(DebugOutputCapture::s_lines.empty());
        // Swapping in null returns the handler in place, which is then put back unchanged; it is
        // the discarding one, so it must not be null.
        before = qInstallMessageHandler(nullptr);
        qInstallMessageHandler(before);
    }
    EXPECT_NE(before, nullptr);

    // Seen by a handler put in the discarding one's place: the line of each record of WARNING and
    // above, once, none of "KSLogViewer", and nothing below WARNING.
    DebugOutputCapture debug;
    // Below the WARNING root level this record is never produced, so neither the capture nor the
    // log sees it.
    ks::Logger::get("Main").info("not produced");
    // Records of "KSLogViewer" never reach the message handler, whatever their level.
    ks::Logger::get("KSLogViewer").severe("dropped");
    ks::Logger::get("Main").warning("shown");
    ASSERT_EQ(DebugOutputCapture::s_lines.size(), 1u);
    EXPECT_TRUE(DebugOutputCapture::s_lines[0].starts_with("WARNING: ")) << DebugOutputCapture::s_lines[0];
    EXPECT_TRUE(DebugOutputCapture::s_lines[0].ends_with(": Main:shown")) << DebugOutputCapture::s_lines[0];
    // LogCapture still gets both warnings, so discarding the debug output does not drop records
    // from the loggers.
    EXPECT_TRUE(log.lines("Main") == (std::vector<std::string>{"WARNING: discarded as well", "WARNING: shown"}));
}
