// The frame end to end: a small application whose job asks a stub back-end for its API level from
// the background worker, started with simpleRunner, run from the runner page's Start button.

#include "pkg_simple_runner/application/application_impl.h"
#include "pkg_simple_runner/application/simple_runner.h"
#include "pkg_simple_runner/events/progress_event.h"
#include "pkg_simple_runner/extensions/send_port_extension.h"
#include "pkg_simple_runner/navigation/navigate_to.h"
#include "pkg_simple_runner/pages/simple_runner_page.h"
#include "pkg_simple_runner/pages/simple_runner_page_view.h"
#include "pkg_simple_runner/vo/simple_runner_timings.h"
#include "pkg_simple_runner/widgets/step_trail.h"
#include "pkg_simple_runner/widgets/worker_progress.h"
#include "pkg_simple_runner/widgets/worker_runner.h"
#include "pkg_simple_runner/widgets/worker_runner_view.h"

#include "runner_test_support.h"

#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_core_ui/preferences/ks_preferences.h"
#include "pkg_local_services/services/brew_service.h"
#include "pkg_locale/models/ks_locale_model.h"
#include "pkg_tessel_api/services/api_version_service.h"
#include "pkg_themes/models/ks_theme_model.h"
#include "pkg_widgets/buttons/ks_filled_button.h"
#include "pkg_widgets/common/ks_log_viewer.h"
#include "pkg_widgets/common/ks_log_viewer_list.h"

#include "ks_platform/service_locator.h"
#include "ks_testing/temp_home.h"
#include "ks_testing/test_clock.h"
#include "ks_testing/uncaught_capture.h"
#include "ks_testing_qt/pictures.h"
#include "tessel_stub/tessel_stub_server.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <fstream>
#include <future>
#include <sstream>

using namespace ks;
using namespace ks::testing;
using namespace std::chrono_literals;

namespace
{

// The application's form: no fields; it validates when it is first shown, as a form does.
class FormView : public QWidget
{
public:
    // Validates once, on the first Polish event, which Qt sends when the widget is polished before
    // it first shows; the base handler runs first so the widget is polished when doValidate runs.
    bool event(QEvent* event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::Polish && !m_validated) {
            // Set before validating so that a Polish event arriving during doValidate does not
            // validate a second time.
            m_validated = true;
            read<TestForm>(this)->doValidate(this);
        }
        return handled;
    }

private:
    bool m_validated = false;
};

std::string readFile(const std::filesystem::path& file)
{
    // Reads the file as raw bytes; a file that cannot be opened yields an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(SimpleRunnerEndToEnd, StartOnTheRunnerPageRunsTheJobAndWritesTheReport)
{
    // TempHome gives the run its own home, so the report lands in a fresh downloads folder; the
    // UTC zone and the TestClock make every log time in the expected rows fixed.
    TempHome home;
    ScopedTimeZone zone("UTC");
    TestClock clock{Clock::TimePoint(std::chrono::microseconds(1736247369000000LL))}; // 2025-01-07 10:56:09
    FastTimings timings;
    if (!pictureFolder().isEmpty()) {
        // Long enough on the empty page for its animation to show something.
        SimpleRunnerTimings slower = SimpleRunnerTimings::current();
        slower.ready = 1500ms;
        SimpleRunnerTimings::set(slower);
    }
    // The stub back-end answers the API-level request with 3.0.1, which reaches the log as "Server
    // API Level:   3.0.1".
    TesselStubServer backEnd(std::make_shared<TesselFixture>(TesselFixture::Json{{"apiVersion", "3.0.1"}}));
    ServiceLocator::instance().registerSingleton<KSThemeModel>(std::make_shared<KSThemeModel>());
    // A shared_ptr holding null still calls its deleter when it goes out of scope, so the locator
    // is reset on leaving the test, also when an ASSERT returns early.
    const std::shared_ptr<void> unregister(nullptr, [](void*) { ServiceLocator::instance().reset(); });
    TempDir noTools;
    // The user chose English earlier; the window's default would be Dutch.
    KSPreferences::set(KSLocaleModel::cookieName, "en_US");
    // The brew service only looks in a folder that does not exist inside an empty temporary
    // folder, so the brew check finds no tool.
    BrewService noBrew({(noTools.path() / "none").string()});

    // The job blocks on this future after its first progress messages, so the busy page can be
    // checked before the job goes on; set_value releases it, and wait_for bounds the wait at 10 s.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const std::string url = backEnd.url();
    Worker worker(
        [&clock, released, url](WorkerParameters& parameters, ks::StopToken stop) {
            const SendPort& port = parameters.sendPort();
            sendProgress(port, 1, 3);
            // Secondary progress with a message: the page shows 2 / 5 and the file name, while
            // sendProgress above set the main counter to 1 / 3.
            port.send(ProgressEvent(2, 5, true, std::string("Shop/covers/front.pdf")));
            released.wait_for(10s);
            clock.advance(2s);
            const HttpResponse reply = ApiVersionService::getApiVersion(url, stop);
            port.send("Server API Level:   " + reply.text());
            sendBreadCrumb(port, "Data");
            // Two lines give two log entries; the one starting with "# " is shown bold, as the
            // expected rows show.
            port.send(std::string("# Done\nall files checked"));
        },
        [](QWidget*, FormParametersProvider&, const WorkerParameters& base) { return base.clone(); });

    // The form names report.txt; the frame writes its log as report.log in the same downloads
    // folder, which is what the test waits for.
    auto form = std::make_shared<TestForm>(home.downloads() / "report.txt");
    SimpleRunnerSettings settings(
        "KORVEL - shop duplicates (Tessel 3.0)",
        KSBuildVersion("runner_test", "Build 2025-01-07 - 10:56:09", "Revision 1", "Version 1.2.3"),
        FeedbackData("noreply@maker.invalid", "support@maker.invalid", {}),
        [](QWidget*) -> QWidget* { return new FormView; }, std::move(worker));
    settings.localTools.brew = &noBrew;
    auto window = simpleRunner<TestForm>(
        std::make_shared<ApplicationImpl>(), [](QWidget*) -> QWidget* { return new QLabel("footer"); }, {}, {}, form,
        RouteMap{{"/sample", [](QWidget*) -> QWidget* { return new QLabel("login"); }}}, std::move(settings));
    UncaughtCapture uncaught;

    QTest::qWait(!pictureFolder().isEmpty() ? 1200 : 20);
    savePicture(*window, "empty_page");
    // The frame shows its empty page first and the application's first route /sample once it is
    // ready, so /runner is only opened after that.
    ASSERT_TRUE(waitUntil([] { return currentRouteName() == "/sample"; }));
    navigateTo(navigatorKey, "/runner");
    auto* page = qobject_cast<SimpleRunnerPage*>(navigatorKey->currentWidget());
    ASSERT_NE(page, nullptr);
    // Waits until both the page's view and the runner's view exist before reaching into them.
    ASSERT_TRUE(waitUntil([&] { return page->view() && page->view()->runner()->view(); }));
    WorkerRunnerView* runner = page->view()->runner()->view();
    QAbstractButton* start = runner->startButton()->button();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(waitUntil([&] { return start->isEnabled() && !runner->startButton()->disabled(); }))
        << "the form validated, so Start takes input";
    settle(100ms);
    savePicture(*window, "runner_idle");

    QTest::mouseClick(start, Qt::LeftButton);
    // Busy state: the progress panel and its message label are visible and the log holds four rows
    // so far: header, dot, Start, dot.
    ASSERT_TRUE(waitUntil([&] {
        return page->view()->progress()->isVisible() && runner->logViewer()->list()->rowCount() == 4
            && page->view()->progress()->messageLabel()->isVisible();
    }));
    EXPECT_FALSE(runner->startButton()->isVisible()) << "no Start while busy";
    EXPECT_EQ(page->view()->progress()->messageLabel()->text(), "Shop/covers/front.pdf");
    EXPECT_EQ(page->view()->progress()->secondaryCounter()->text(), "2 / 5");
    EXPECT_EQ(page->view()->progress()->mainCounter()->text(), "1 / 3");
    settle(100ms);
    savePicture(*window, "runner_busy");
    release.set_value();

    const auto report = home.downloads() / "report.log";
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(report); }));
    // The report existing is not enough; the page must also be back to idle with Start visible
    // again before the log is read.
    ASSERT_TRUE(waitUntil([&] { return !page->view()->progress()->isVisible() && start->isVisible(); }));
    settle(100ms);
    savePicture(*window, "runner_done");

    const std::string header = expectedLogHeader();
    std::vector<std::string> rows;
    KSLogViewerList* list = runner->logViewer()->list();
    // Each row becomes the severity's name after its dot, bold or plain, time and message, so the
    // whole log is compared at once.
    for (int row = 0; row < list->rowCount(); ++row) {
        const KSLogInfo& entry = list->entry(row);
        std::string severity = toString(entry.severity());
        rows.push_back(severity.substr(severity.find('.') + 1) + (entry.bold() ? " bold: " : " plain: ") + entry.time()
                       + "  " + entry.message());
    }
    const std::string start0 = "2025-01-07 10:56:09.000";
    const std::string later = "2025-01-07 10:56:11.000";
    // The frame's header, dot, Start and dot come before the job's lines and a dot and Ready after
    // them; Ready carries the run's duration, the 2 s the job advanced the clock.
    EXPECT_EQ(rows,
              (std::vector<std::string>{
                  "info plain: " + start0 + "  " + header,
                  "info plain: " + start0 + "  .",
                  "info plain: " + start0 + "  Start",
                  "info plain: " + start0 + "  .",
                  "info plain: " + later + "  Server API Level:   3.0.1",
                  "info bold: " + later + "  # Done",
                  "info plain: " + later + "  all files checked",
                  "info plain: " + later + "  .",
                  "info plain: " + later + "  Ready (0:00:02.000000)",
              }));
    std::vector<std::string> trail;
    for (const BreadCrumbItem& item : runner->trail()->items())
        trail.push_back(item.label);
    // The trail opens with Start, holds the job's crumb Data and ends with Ready.
    EXPECT_EQ(trail, (std::vector<std::string>{"Start", "Data", "Ready"}));
    EXPECT_TRUE(runner->trail()->isVisible());

    // The report holds the same entries as time, two spaces and message, each ending in a newline,
    // without severity or weight.
    EXPECT_EQ(readFile(report),
              start0 + "  " + header + "\n" + start0 + "  .\n" + start0 + "  Start\n" + start0 + "  .\n" + later
                  + "  Server API Level:   3.0.1\n" + later + "  # Done\n" + later + "  all files checked\n" + later
                  + "  .\n" + later + "  Ready (0:00:02.000000)\n");
    EXPECT_TRUE(uncaught.messages().empty());

    // Takes the window down before the UncaughtCapture and the other locals declared after it end.
    window.reset();
}
