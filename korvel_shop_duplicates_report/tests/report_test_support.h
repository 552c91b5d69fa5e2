#pragma once

#include "korvel_shop_duplicates_report/vo/korvel_shop_duplicates_report_worker_parameters.h"

#include "pkg_simple_runner/services/background_worker.h"
#include "pkg_simple_runner/services/receive_port.h"
#include "pkg_simple_runner/vo/worker.h"
#include "pkg_tessel_api/api/tessel_transport.h"
#include "pkg_tessel_api/interfaces/i_configuration.h"

#include "tessel_stub/tessel_fixture.h"
#include "tessel_stub/tessel_stub_server.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korvel::testing
{

using Json = ks::testing::TesselFixture::Json;

// The report's golden fixture and transcript, and the output file its first line names.
Json goldenFixture();
std::vector<std::string> goldenTranscript();
extern const char* const kGoldenOutputFile;

// One port message as a transcript line: "text: <t>", "crumb: <label>", "progress: <c> of <t>",
// "secondary: <c> of <t>", "message: <t>" (a progress message) or "log <severity> <plain|bold>: <t>".
// The en space and the em space are written "\u2002" and "\u2003"; an empty text leaves the line
// ending in ":".
std::string describe(const ks::PortMessage& message);

// The configuration of a command line that names `restUrl` as the REST address.
std::shared_ptr<ks::IConfiguration> configurationFor(const std::string& restUrl);

// Serves a fixture in place of HTTP, for the whole process, while it lives: each request's form
// fields go to the fixture as the stub would receive them. A closed connection and a stop request
// fail the request as the HTTP client would. `onCall` may look at each call first.
class FixtureTransport
{
public:
    explicit FixtureTransport(std::shared_ptr<ks::testing::TesselFixture> fixture,
                              std::function<void(const ks::testing::TesselStubCall&)> onCall = {});
    ~FixtureTransport();
    FixtureTransport(const FixtureTransport&) = delete;
    FixtureTransport& operator=(const FixtureTransport&) = delete;

    std::vector<ks::testing::TesselStubCall> calls() const;

private:
    ks::HttpResponse send(const ks::HttpRequest& request, ks::StopToken stop);

    std::shared_ptr<ks::testing::TesselFixture> m_fixture;
    std::function<void(const ks::testing::TesselStubCall&)> m_onCall;
    ks::TesselTransport::Send m_previous;
    mutable std::mutex m_mutex;
    std::vector<ks::testing::TesselStubCall> m_calls;
};

// The window's side of report runs: one long-lived background worker and, per run, a port that
// records what arrives as transcript lines, the run's end last ("completed" or "failed: <kind>").
class ReportRunner
{
public:
    ReportRunner();
    ~ReportRunner();

    // Parameters of a run for the user "#5:1" with the golden session id, or for the session of
    // `userModel`; English texts unless `reportText` is given.
    std::unique_ptr<KorvelShopDuplicatesReportWorkerParameters>
    parameters(const std::string& restUrl,
               std::shared_ptr<const KorvelShopDuplicatesReportText> reportText = {},
               std::shared_ptr<ks::KSApiUserModel> userModel = {});

    // Hands a run over and returns at once; `stop` replaces the worker's own stop token when given.
    void start(const KorvelShopDuplicatesReportWorkerParameters& parameters,
               std::optional<ks::StopToken> stop = std::nullopt);
    // Hands a run of `job` over, as the frame hands over the application's worker callback.
    void start(const ks::WorkerParameters& parameters, ks::Worker::Callback job);
    // Lets the event loop run until the run has ended (false after `timeout`).
    bool waitForEnd(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // start() and waitForEnd().
    std::vector<std::string> run(const KorvelShopDuplicatesReportWorkerParameters& parameters);

    // The lines of the last run, without its end.
    std::vector<std::string> lines() const;
    // "completed", "failed: <kind>" or empty while the run is busy.
    const std::string& end() const { return m_end; }
    const std::optional<ks::WorkerError>& failure() const { return m_failure; }

    // Runs `job` on the background worker, between runs, and waits for it; rethrows its failure.
    void onWorker(std::function<void()> job);
    // Whether any of the run's registrations is left in the background worker's service locator.
    bool workerHoldsRegistrations();

    ks::BackgroundWorker& worker() { return m_worker; }

private:
    ks::BackgroundWorker m_worker;
    std::unique_ptr<ks::ReceivePort> m_port;
    std::vector<std::string> m_lines;
    std::string m_end;
    std::optional<ks::WorkerError> m_failure;
};

} // namespace korvel::testing
