// The report run from the runner page's Start button, with the application's worker and form,
// against tessel_stub behind a loopback proxy that misbehaves once per run: each run ends as its
// row says - failed with a named reason and no report, or completed with the same report as a
// clean run - and the next run completes normally.

#include "report_test_support.h"

#include "korvel_shop_duplicates_report/callbacks/my_worker_callback.h"
#include "korvel_shop_duplicates_report/callbacks/my_worker_parameters_callback.h"
#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text.h"
#include "korvel_shop_duplicates_report/providers/my_form_parameters_provider.h"
#include "korvel_shop_duplicates_report/widgets/my_form.h"
#include "tessel_desktop/core/io/local_event_bus.h"

#include "pkg_core/extensions/file_extension.h"
#include "pkg_simple_runner/application/application_impl.h"
#include "pkg_simple_runner/application/simple_runner.h"
#include "pkg_simple_runner/models/worker_runner_model.h"
#include "pkg_simple_runner/navigation/navigate_to.h"
#include "pkg_simple_runner/pages/simple_runner_page.h"
#include "pkg_simple_runner/pages/simple_runner_page_view.h"
#include "pkg_simple_runner/vo/simple_runner_timings.h"
#include "pkg_simple_runner/widgets/worker_runner.h"
#include "pkg_simple_runner/widgets/worker_runner_controller.h"
#include "pkg_simple_runner/widgets/worker_runner_view.h"
#include "pkg_tessel_api/api/tessel.h"
#include "pkg_tessel_api/io/vertx_event_bus_stomp.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"
#include "tessel_desktop/core/configuration.h"

#include "pkg_core_ui/flux/ks_log_viewer_store.h"
#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_core_ui/preferences/ks_preferences.h"
#include "pkg_local_services/services/brew_service.h"
#include "pkg_locale/models/ks_locale_model.h"
#include "pkg_state_management/extensions/read_context.h"
#include "pkg_themes/models/ks_theme_model.h"
#include "pkg_widgets/buttons/ks_filled_button.h"

#include "ks_platform/http_client.h"
#include "ks_platform/service_locator.h"
#include "ks_testing/faulty_proxy.h"
#include "ks_testing/stub_http_server.h"
#include "ks_testing/temp_home.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using namespace std::chrono_literals;
using ks::testing::FaultyProxy;
using ks::testing::ProxyFault;
namespace fs = std::filesystem;

namespace
{

// Short enough for a table of runs, long enough for a loaded machine: no request of a clean run
// waits a second for the stub.
ks::HttpOptions shortLimits()
{
    ks::HttpOptions options;
    options.connectTimeout = 2s;
    options.stallTimeout = 3s;
    options.reuseConnections = true;
    options.requestTimeout = 20s;
    options.lowSpeedLimit = 100;
    options.lowSpeedTime = 6s;
    return options;
}

std::vector<std::string> readLines(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<fs::path> reportsIn(const fs::path& folder)
{
    std::vector<fs::path> reports;
    if (fs::exists(folder)) {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".log")
                reports.push_back(entry.path());
    }
    return reports;
}

std::string lastLines(const std::vector<std::string>& lines, std::size_t count)
{
    std::string text;
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        text += lines[i] + "\n";
    return text;
}

// A report's lines without what differs from run to run: the time of each line, the run's own
// output file and the elapsed time.
std::vector<std::string> comparable(const std::vector<std::string>& lines, const fs::path& outputFile)
{
    // The report names the file it is written to: the output file's ".log" sibling.
    const std::string report = ks::changeExtension(outputFile, "log").string();
    std::vector<std::string> result;
    for (std::string line : lines) {
        line = line.size() > 25 ? line.substr(25) : std::string(); // "yyyy-mm-dd hh:mm:ss.mmm  "
        if (const auto at = line.find(report); at != std::string::npos)
            line.replace(at, report.size(), "<report file>");
        if (line.starts_with("Ready ("))
            line = "Ready (<elapsed>)";
        result.push_back(line);
    }
    return result;
}

// One window of the application's frame with its form and worker, whose Start is pressed once
// per run; the REST address of each run is set before it starts.
class Application
{
public:
    Application()
    {
        ks::SimpleRunnerTimings fast = ks::SimpleRunnerTimings::current();
        m_timings = fast;
        fast.ready = 50ms;
        fast.portClose = 200ms;
        fast.exceptionNotice = 300ms;
        fast.readyNotice = 300ms;
        ks::SimpleRunnerTimings::set(fast);

        // The user chose English earlier; the window's default would be Dutch.
        ks::KSPreferences::set(ks::KSLocaleModel::cookieName, "en_US");
        auto& locator = ks::ServiceLocator::instance();
        locator.reset();
        locator.registerSingleton<ks::KSThemeModel>(std::make_shared<ks::KSThemeModel>());
        locator.registerSingleton<ks::LocalEventBus>(std::make_shared<ks::LocalEventBus>());
        locator.registerSingleton<ks::Tessel>(ks::Tessel::singleton());
        locator.registerSingleton<ks::IConfiguration>(m_configuration);
        locator.registerSingleton<ks::VertxEventBus>(std::make_shared<ks::VertxEventBusSTOMP>());
        auto userModel = std::make_shared<ks::KSApiUserModel>();
        userModel->setSessionId("s-golden");
        userModel->setUserId("#5:1");
        locator.registerSingleton<ks::KSApiUserModel>(userModel);

        ks::SimpleRunnerSettings settings(
            "KORVEL - shop duplicates (Tessel 3.0)",
            ks::KSBuildVersion("korvel_shop_duplicates_report", "Build 2025-01-07 - 10:56:09", "Revision 1",
                               "Version 0.0.12"),
            ks::FeedbackData("noreply@maker.invalid", "support@maker.invalid", {}),
            [](QWidget*) -> QWidget* { return new korvel::MyForm; },
            ks::Worker(korvel::myWorkerCallback, korvel::myWorkerParametersCallback));
        settings.localTools.brew = &m_noBrew;
        m_window = ks::simpleRunner<korvel::MyFormParametersProvider>(
            std::make_shared<ks::ApplicationImpl>(), [](QWidget*) -> QWidget* { return new QLabel("footer"); }, {},
            {korvel::KorvelShopDuplicatesReportText::delegate()}, m_form,
            ks::RouteMap{{"/sample", [](QWidget*) -> QWidget* { return new QLabel("login"); }}}, std::move(settings));
    }

    ~Application()
    {
        m_window.reset();
        ks::WorkerRunnerController::closeBackgroundWorker();
        ks::ServiceLocator::instance().reset();
        ks::SimpleRunnerTimings::set(m_timings);
    }

    // Opens the runner page; false when it does not come.
    bool open()
    {
        if (!QTest::qWaitFor([] { return ks::currentRouteName() == "/sample"; }, 10000))
            return false;
        ks::navigateTo(ks::navigatorKey, "/runner");
        auto* page = qobject_cast<ks::SimpleRunnerPage*>(ks::navigatorKey->currentWidget());
        if (!page || !QTest::qWaitFor([&] { return page->view() && page->view()->runner()->view(); }, 10000))
            return false;
        m_runner = page->view()->runner()->view();
        return true;
    }

    // Presses Start for a run against `restUrl` and waits for its end: "completed" or "failed".
    std::string run(const std::string& restUrl)
    {
        m_configuration->setOptions({{"rest", restUrl}});
        QAbstractButton* start = m_runner->startButton()->button();
        if (!QTest::qWaitFor([&] { return start->isVisible() && start->isEnabled(); }, 10000))
            return "Start never took input";
        ks::WorkerRunnerModel::store().actions().clear();
        QTest::mouseClick(start, Qt::LeftButton);
        std::string end;
        (void)QTest::qWaitFor(
            [&] {
                const auto lines = log();
                if (!lines.empty() && lines.back() == "Completed with errors")
                    end = "completed";
                else if (!lines.empty()
                         && lines.back() == "Processing is aborted, output may be incomplete (or removed)!")
                    end = "failed";
                return !end.empty() && start->isVisible() && start->isEnabled();
            },
            60000);
        if (end.empty()) {
            std::string text = "no end; the log:";
            for (const std::string& line : log())
                text += "\n" + line;
            return text;
        }
        return end;
    }

    // The messages of the window's log.
    static std::vector<std::string> log()
    {
        std::vector<std::string> lines;
        for (const ks::KSLogInfo& entry : ks::WorkerRunnerModel::store().fetchAll())
            lines.push_back(entry.message());
        return lines;
    }

    const fs::path& outputFile() const { return *m_form->file(); }

private:
    ks::SimpleRunnerTimings m_timings;
    ks::testing::TempDir m_noTools;
    ks::BrewService m_noBrew{{(m_noTools.path() / "none").string()}};
    std::shared_ptr<ks::Configuration> m_configuration = std::make_shared<ks::Configuration>();
    std::shared_ptr<korvel::MyFormParametersProvider> m_form = std::make_shared<korvel::MyFormParametersProvider>();
    std::unique_ptr<QWidget> m_window;
    ks::WorkerRunnerView* m_runner = nullptr;
};

} // namespace

TEST(FaultTable, EveryRunEndsAsItsRowSaysAndTheNextRunCompletes)
{
    ks::testing::TempHome home;
    ks::HttpOptions::setDefaults(shortLimits());
    const std::shared_ptr<void> restoreLimits(nullptr, [](void*) { ks::HttpOptions::setDefaults(std::nullopt); });
    // The worker's thread, and so its HTTP client, is made anew with the short limits.
    ks::WorkerRunnerController::closeBackgroundWorker();

    ks::testing::TesselStubServer stub(std::make_shared<ks::testing::TesselFixture>(korvel::testing::goldenFixture()));
    Application application;
    ASSERT_TRUE(application.open());

    // A clean run through a proxy that passes everything: the report every completed run must give.
    std::vector<std::string> cleanReport;
    {
        FaultyProxy clean(stub.port());
        ASSERT_EQ(application.run(clean.url()), "completed");
        const auto reports = reportsIn(home.downloads());
        ASSERT_EQ(reports.size(), 1u);
        cleanReport = comparable(readLines(reports[0]), application.outputFile());
        ASSERT_EQ(cleanReport.size(), 36u);
        EXPECT_EQ(clean.requestCount(), 136u);
        fs::remove(reports[0]);
    }

    struct Row
    {
        const char* name;
        std::optional<ProxyFault> fault; // none: nothing listens at the address
        std::size_t atRequest;
        // "completed", or the failure's reason as the log shows it (up to the host and port).
        std::string end;
    };
    const Row rows[] = {
        {"refused", std::nullopt, 0, "Connection failed: Connection refused"},
        {"server gone at the first request", ProxyFault::Gone, 1, "The server closed the connection without a reply"},
        {"server gone at a middle request", ProxyFault::Gone, 68, "Connection failed: Connection refused"},
        {"server gone at a late request", ProxyFault::Gone, 130, "Connection failed: Connection refused"},
        {"reply cut", ProxyFault::CutReply, 60, "The connection broke off: "},
        {"half JSON", ProxyFault::HalfBody, 75, "could not be read: it is no JSON."},
        {"10 MB garbage", ProxyFault::Garbage, 90, "could not be read: it is no JSON."},
        {"headers then silence", ProxyFault::HeadersThenSilence, 100, "No data for 3000 ms"},
        // A slow but working back-end gets through; one that would take minutes for a reply does not.
        {"trickle of a short reply, a byte every 20 ms", ProxyFault::Trickle, 101, "completed"},
        {"trickle of a long reply, a byte every 20 ms", ProxyFault::Trickle, 4,
         "Slower than 100 bytes a second for 6 s"},
        {"kept connection dropped after a reply", ProxyFault::DropConnection, 50, "completed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            std::optional<FaultyProxy> proxy;
            std::string url = "http://127.0.0.1:" + std::to_string(ks::testing::StubHttpServer::unusedPort());
            if (row.fault) {
                proxy.emplace(stub.port(), *row.fault, row.atRequest);
                url = proxy->url();
            }
            const std::string end = application.run(url);
            const auto log = Application::log();
            const auto reports = reportsIn(home.downloads());
            if (row.end == "completed") {
                EXPECT_EQ(end, "completed");
                ASSERT_EQ(reports.size(), 1u);
                EXPECT_EQ(comparable(readLines(reports[0]), application.outputFile()), cleanReport);
                fs::remove(reports[0]);
            } else {
                EXPECT_EQ(end, "failed");
                EXPECT_TRUE(reports.empty()) << "no report, not even a part of one";
                EXPECT_TRUE(
                    std::any_of(log.begin(), log.end(),
                                [&](const std::string& line) { return line.find(row.end) != std::string::npos; }))
                    << "the log names the reason; it ends:\n"
                    << lastLines(log, 8);
                EXPECT_EQ(std::count(log.begin(), log.end(), "Completed with errors"), 0);
                if (proxy && row.fault != ProxyFault::Gone) {
                    EXPECT_EQ(proxy->requestCount(), row.atRequest) << "nothing is sent after the failure";
                }
            }
        }

        FaultyProxy clean(stub.port());
        EXPECT_EQ(application.run(clean.url()), "completed") << "the run after it";
        const auto reports = reportsIn(home.downloads());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(comparable(readLines(reports[0]), application.outputFile()), cleanReport);
        fs::remove(reports[0]);
    }
}
