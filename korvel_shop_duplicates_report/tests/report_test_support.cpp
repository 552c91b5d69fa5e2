/*
 * Test helpers for report worker runs. describe turns each port message into one transcript line,
 * for comparison with the golden transcript read from the test data folder. FixtureTransport
 * replaces the process-wide Tessel transport with one that decodes each request's form fields,
 * records the call under a mutex and answers from a TesselFixture; it puts the previous transport
 * back when destroyed. ReportRunner owns one BackgroundWorker; parameters() must precede start()
 * because it creates the receive port whose listener fills the lines, and it clears the previous
 * run's end and failure, which start's callbacks set again. onWorker runs arbitrary code on that
 * worker and waits for it, and workerHoldsRegistrations uses it to inspect the worker's locator.
 */
#include "report_test_support.h"

#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text_en.h"
#include "korvel_shop_duplicates_report/process/korvel_shop_duplicates_report_worker.h"

#include "pkg_simple_runner/events/progress_event.h"
#include "pkg_simple_runner/l10n/simple_runner_text_en.h"
#include "pkg_tessel_api/api/tessel.h"
#include "pkg_tessel_api/io/vertx_event_bus_stomp.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"
#include "tessel_desktop/core/configuration.h"

#include "ks_testing/stub_http_server.h"

#include "ks_platform/encoding.h"
#include "ks_platform/http_exception.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/type_name.h"
#include "ks_platform/uri.h"

#include <QTest>

#include <fstream>
#include <sstream>

namespace korvel::testing
{
namespace
{

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened throws with its path rather than yielding an empty fixture.
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string escapeSpaces(std::string text)
{
    const std::pair<const char*, const char*> spaces[] = {{"\xE2\x80\x82", "\\u2002"}, {"\xE2\x80\x83", "\\u2003"}};
    for (const auto& [space, escape] : spaces) {
        // Each three-byte space sequence is replaced by a six-character escape, so the search
        // resumes at at + 6, just past the inserted text; for "a", a space, then "b", at is 1 and
        // the next search starts at 7.
        for (auto at = text.find(space); at != std::string::npos; at = text.find(space, at + 6))
            text.replace(at, 3, escape);
    }
    return text;
}

std::string line(const std::string& kind, const std::string& text)
{
    // Empty text gives "kind:" with no trailing space, as the transcript lines expect.
    return text.empty() ? kind + ":" : kind + ": " + escapeSpaces(text);
}

} // namespace

// The output file handed to every parameter set that ReportRunner::parameters builds.
const char* const kGoldenOutputFile = "/home/anna/Downloads/Korvel_shop_report_2025-03-14_09-05-07-250.txt";

Json goldenFixture()
{
    // KORVEL_TEST_DATA_DIR must expand to a string literal, which is joined to the file name at
    // compile time.
    return Json::parse(readFile(KORVEL_TEST_DATA_DIR "/report_fixture.json"));
}

std::vector<std::string> goldenTranscript()
{
    std::vector<std::string> lines;
    std::istringstream in(readFile(KORVEL_TEST_DATA_DIR "/report_transcript.txt"));
    // getline drops each newline, so a file ending in a newline adds no empty last line.
    for (std::string text; std::getline(in, text);)
        lines.push_back(text);
    return lines;
}

std::string describe(const ks::PortMessage& message)
{
    struct Visitor
    {
        std::string operator()(const std::string& text) const { return line("text", text); }
        std::string operator()(const ks::KSLogInfo& entry) const
        {
            return line("log " + ks::toString(entry.severity()) + (entry.bold() ? " bold" : " plain"), entry.message());
        }
        std::string operator()(const ks::BreadCrumbItem& item) const { return line("crumb", item.label); }
        std::string operator()(const ks::PortEvent& portEvent) const
        {
            // Port events other than progress events are described only by their unqualified type
            // name.
            const auto* event = portEvent.as<ks::ProgressEvent>();
            if (!event)
                return line("event", ks::unqualifiedTypeName(portEvent.type()));
            // A secondary event with zero counts and a message is a plain message; for example,
            // secondary, 0 of 0, "Loading" becomes "message: Loading".
            if (event->secondary && event->current == 0 && event->total == 0 && event->message)
                return line("message", *event->message);
            const std::string counts = std::to_string(event->current) + " of " + std::to_string(event->total);
            // Otherwise the line reads like "progress: 3 of 10" followed by the quoted message,
            // which escapeSpaces is not applied to.
            return line(event->secondary ? "secondary" : "progress", counts)
                + (event->message ? " \"" + *event->message + "\"" : std::string());
        }
    };
    return std::visit(Visitor{}, message);
}

std::shared_ptr<ks::IConfiguration> configurationFor(const std::string& restUrl)
{
    auto configuration = std::make_shared<ks::Configuration>();
    configuration->setOptions({{"rest", restUrl}});
    return configuration;
}

FixtureTransport::FixtureTransport(std::shared_ptr<ks::testing::TesselFixture> fixture,
                                   std::function<void(const ks::testing::TesselStubCall&)> onCall)
    : m_fixture(std::move(fixture))
    , m_onCall(std::move(onCall))
{
    // replace hands back the transport it displaces, which is kept so the destructor can reinstall
    // it; the lambda captures this, so requests reach this object only while it is installed.
    m_previous = ks::TesselTransport::replace(
        [this](const ks::HttpRequest& request, ks::StopToken stop) { return send(request, std::move(stop)); });
}

FixtureTransport::~FixtureTransport()
{
    ks::TesselTransport::replace(std::move(m_previous));
}

std::vector<ks::testing::TesselStubCall> FixtureTransport::calls() const
{
    // Returns a copy taken under the lock, because send appends from whichever thread issues the
    // request.
    std::lock_guard lock(m_mutex);
    return m_calls;
}

ks::HttpResponse FixtureTransport::send(const ks::HttpRequest& request, ks::StopToken stop)
{
    const ks::Uri uri = ks::Uri::parse(request.url);

    // The same reading of the form as the stub server's.
    ks::testing::StubRequest received;
    // Only the method and body are filled in, so that formFields parses the body the way the stub
    // server would; a repeated name keeps its last value.
    received.method = request.method;
    received.body = request.body;
    std::string address, data;
    for (const auto& [name, value] : received.formFields()) {
        if (name == "address")
            address = value;
        else if (name == "data")
            data = value;
    }
    const std::string path = uri.path();
    // A path starting with "/rest/" yields the rest as the session id, so "/rest/s-1" gives "s-1";
    // any other path yields an empty id.
    const std::string sessionId = path.rfind("/rest/", 0) == 0 ? path.substr(6) : std::string();

    ks::testing::TesselStubCall call{sessionId, address, nullptr};
    // Only data carrying the base64 prefix and decoding successfully is parsed; otherwise
    // call.data stays null.
    if (data.rfind("base64:", 0) == 0)
        if (const auto decoded = ks::base64Decode(std::string_view(data).substr(7)))
            call.data = Json::parse(*decoded, nullptr, false);
    {
        // The call is recorded before the stop check and the callback, so aborted requests also
        // appear in calls().
        std::lock_guard lock(m_mutex);
        m_calls.push_back(call);
    }
    if (stop.stopRequested())
        throw ks::HttpException(ks::HttpException::Kind::Aborted, "The request was aborted", uri.host(),
                                uri.port().value_or(0));
    if (m_onCall)
        m_onCall(call);

    // The fixture receives the raw data field, not the decoded JSON; an answer that is not a close
    // is sent back as a 200 JSON reply.
    const auto answer = m_fixture->answerRest(sessionId, address, data);
    if (answer.isClose())
        throw ks::HttpException(ks::HttpException::Kind::Transport, "The connection was closed without a reply",
                                uri.host(), uri.port().value_or(0));
    return ks::HttpResponse{200, {{"Content-Type", "application/json; charset=utf-8"}}, *answer.body};
}

ReportRunner::ReportRunner() = default;

ReportRunner::~ReportRunner()
{
    // The worker is closed before the port and the other members are destroyed.
    m_worker.close();
}

std::unique_ptr<KorvelShopDuplicatesReportWorkerParameters>
ReportRunner::parameters(const std::string& restUrl,
                         std::shared_ptr<const KorvelShopDuplicatesReportText> reportText,
                         std::shared_ptr<ks::KSApiUserModel> userModel)
{
    // Each run gets a new port whose listener appends described lines, and the previous run's
    // lines, end and failure are cleared.
    m_port = std::make_unique<ks::ReceivePort>();
    m_lines.clear();
    m_end.clear();
    m_failure.reset();
    m_port->listen([this](const ks::PortMessage& message) { m_lines.push_back(describe(message)); });

    // Without a user model, a fixed one carrying the golden session id is built.
    if (!userModel) {
        userModel = std::make_shared<ks::KSApiUserModel>();
        userModel->setSessionId("s-golden");
        userModel->setUserId("#5:1");
        userModel->setUserName("anna");
        userModel->setCustomerId("#11:0");
        userModel->setCustomerName("Korvel");
    }
    return std::make_unique<KorvelShopDuplicatesReportWorkerParameters>(
        m_port->sendPort(), std::make_shared<const ks::SimpleRunnerTextEn>(), std::make_shared<ks::Tessel>(),
        configurationFor(restUrl), std::make_shared<ks::VertxEventBusSTOMP>(), userModel, kGoldenOutputFile,
        reportText ? reportText : std::make_shared<const KorvelShopDuplicatesReportTextEn>());
}

void ReportRunner::start(const KorvelShopDuplicatesReportWorkerParameters& parameters,
                         std::optional<ks::StopToken> stop)
{
    // stop is captured by value; when given, it takes the place of the worker's token so a test
    // can stop the run from outside. The dynamic_cast to a reference throws std::bad_cast if the
    // copy is not report parameters.
    start(parameters, [stop](ks::WorkerParameters& copy, ks::StopToken workerStop) {
        KorvelShopDuplicatesReportWorker(dynamic_cast<KorvelShopDuplicatesReportWorkerParameters&>(copy))
            .run(stop.value_or(workerStop));
    });
}

void ReportRunner::start(const ks::WorkerParameters& parameters, ks::Worker::Callback job)
{
    // The end stays empty until one of these callbacks sets it; a failure also keeps the error for
    // failure().
    m_worker.run(
        std::move(job), parameters, [this] { m_end = "completed"; },
        [this](const ks::WorkerError& error) {
            m_failure = error;
            m_end = "failed: " + error.kind();
        });
}

bool ReportRunner::waitForEnd(std::chrono::milliseconds timeout)
{
    // qWaitFor keeps processing events, which is how the worker's end callbacks reach m_end.
    return QTest::qWaitFor([this] { return !m_end.empty(); }, static_cast<int>(timeout.count()));
}

std::vector<std::string> ReportRunner::run(const KorvelShopDuplicatesReportWorkerParameters& parameters)
{
    start(parameters);
    // A run that does not end in time is recorded as "timed out" rather than left empty.
    if (!waitForEnd())
        m_end = "timed out";
    return m_lines;
}

std::vector<std::string> ReportRunner::lines() const
{
    return m_lines;
}

void ReportRunner::onWorker(std::function<void()> job)
{
    // Shared with the job, which may outlive a wait that timed out.
    auto failure = std::make_shared<std::exception_ptr>();
    // ended and port are locals captured by reference; the wait below keeps them alive while the
    // worker runs.
    bool ended = false;
    ks::ReceivePort port;
    m_worker.run(
        [job = std::move(job), failure](ks::WorkerParameters&, ks::StopToken) {
            try {
                job();
            } catch (...) {
                *failure = std::current_exception();
            }
        },
        ks::WorkerParameters(port.sendPort(), std::make_shared<const ks::SimpleRunnerTextEn>()), [&] { ended = true; },
        [&](const ks::WorkerError&) { ended = true; });
    // Gives up after 10 seconds instead of hanging the test.
    if (!QTest::qWaitFor([&] { return ended; }, 10000))
        throw std::runtime_error("the background worker did not answer");
    // The job's exception is rethrown on the caller's side, where the test can see it.
    if (*failure)
        std::rethrow_exception(*failure);
}

bool ReportRunner::workerHoldsRegistrations()
{
    // The result is held in a shared_ptr because the job keeps its own copy of it and can outlive
    // a timed-out wait.
    auto held = std::make_shared<bool>(false);
    onWorker([held] {
        // The locator is read from within the job, so the check sees the registrations visible on
        // the worker; any one of the three is enough for true.
        const auto& locator = ks::ServiceLocator::instance();
        *held = locator.isRegistered<ks::IConfiguration>() || locator.isRegistered<ks::VertxEventBus>()
            || locator.isRegistered<ks::KSApiUserModel>();
    });
    return *held;
}

} // namespace korvel::testing
