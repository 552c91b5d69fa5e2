// The application's form in a home that holds nothing yet: Start still runs, and the report lands in
// the Downloads folder that the run made, the only thing that appears in the home folder.

#include "korvel_shop_duplicates_report/providers/my_form_parameters_provider.h"
#include "korvel_shop_duplicates_report/widgets/my_form.h"
#include "tessel_desktop/core/io/local_event_bus.h"

#include "pkg_simple_runner/application/application_impl.h"
#include "pkg_simple_runner/application/simple_runner.h"
#include "pkg_simple_runner/navigation/navigate_to.h"
#include "pkg_simple_runner/pages/simple_runner_page.h"
#include "pkg_simple_runner/pages/simple_runner_page_view.h"
#include "pkg_simple_runner/vo/simple_runner_timings.h"
#include "pkg_simple_runner/widgets/worker_runner.h"
#include "pkg_simple_runner/widgets/worker_runner_view.h"

#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_local_services/services/brew_service.h"
#include "pkg_state_management/extensions/read_context.h"
#include "pkg_themes/models/ks_theme_model.h"
#include "pkg_widgets/buttons/ks_filled_button.h"

#include "ks_platform/service_locator.h"
#include "ks_testing/temp_home.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{

// Pumps the Qt event loop in 10 ms steps until the condition holds, and returns false once about
// 10 seconds have passed; the qWait is what lets timers, queued signals and the worker's callbacks
// run between checks.
bool waitUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10000)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Collects the bare names of the entries directly inside the folder, without descending, into a
// sorted set so that comparisons do not depend on iteration order.
std::set<std::string> entriesOf(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace

TEST(HomeFolders, AnEmptyHomeStillRunsAndTheReportLandsInTheDownloadsFolderItMade)
{
    ks::testing::TempHome home;
    // fs::remove deletes only a file or an empty directory and throws on a non-empty one, so the
    // home must hold nothing else for the assert below to pass.
    fs::remove(home.downloads());
    fs::remove(home.documents());
    ASSERT_TRUE(fs::is_empty(home.path()));

    // Only the ready delay is shortened, to 50 ms; the untouched copy in before is what the guard
    // puts back.
    ks::SimpleRunnerTimings fast = ks::SimpleRunnerTimings::current();
    const ks::SimpleRunnerTimings before = fast;
    fast.ready = 50ms;
    ks::SimpleRunnerTimings::set(fast);
    ks::ServiceLocator::instance().registerSingleton<ks::KSThemeModel>(std::make_shared<ks::KSThemeModel>());
    ks::ServiceLocator::instance().registerSingleton<ks::LocalEventBus>(std::make_shared<ks::LocalEventBus>());
    // A null shared_ptr with a custom deleter serves as a scope guard: its lambda runs when the
    // test leaves, including after a failed ASSERT, and restores the timings and empties the
    // locator for later tests.
    const std::shared_ptr<void> restore(nullptr, [before](void*) {
        ks::SimpleRunnerTimings::set(before);
        ks::ServiceLocator::instance().reset();
    });
    ks::testing::TempDir noTools;
    // The service is given one path that does not exist inside an empty temporary folder.
    ks::BrewService noBrew({(noTools.path() / "none").string()});

    // The job sends a single text to the window; the second lambda builds each run's parameters as
    // a clone of the base ones, ignoring the form.
    ks::Worker worker(
        [](ks::WorkerParameters& parameters, ks::StopToken) {
            parameters.sendPort().send(std::string("# Shop checked"));
        },
        [](QWidget*, ks::FormParametersProvider&, const ks::WorkerParameters& base) { return base.clone(); });
    ks::SimpleRunnerSettings settings(
        "KORVEL - shop duplicates (Tessel 3.0)",
        ks::KSBuildVersion("korvel_shop_duplicates_report", "Build 2025-01-07 - 10:56:09", "Revision 1",
                           "Version 0.0.12"),
        ks::FeedbackData("noreply@maker.invalid", "support@maker.invalid", {}),
        [](QWidget*) -> QWidget* { return new korvel::MyForm; }, std::move(worker));
    // A raw pointer is stored, so noBrew is declared before the window and outlives it.
    settings.localTools.brew = &noBrew;
    auto form = std::make_shared<korvel::MyFormParametersProvider>();
    auto window = ks::simpleRunner<korvel::MyFormParametersProvider>(
        std::make_shared<ks::ApplicationImpl>(), [](QWidget*) -> QWidget* { return new QLabel("footer"); }, {}, {},
        form, ks::RouteMap{{"/sample", [](QWidget*) -> QWidget* { return new QLabel("login"); }}}, std::move(settings));

    // The window first shows the "/sample" route, and navigation to "/runner" must wait for it.
    ASSERT_TRUE(waitUntil([] { return ks::currentRouteName() == "/sample"; }));
    ks::navigateTo(ks::navigatorKey, "/runner");
    auto* page = qobject_cast<ks::SimpleRunnerPage*>(ks::navigatorKey->currentWidget());
    ASSERT_NE(page, nullptr);
    // The page's view and the runner's view appear only after the page has been built, so both are
    // polled before use.
    ASSERT_TRUE(waitUntil([&] { return page->view() && page->view()->runner()->view(); }));
    ks::WorkerRunnerView* runner = page->view()->runner()->view();
    QAbstractButton* start = runner->startButton()->button();
    // An enabled Start button shows that the form validated even though neither user folder
    // exists.
    ASSERT_TRUE(waitUntil([&] { return start->isEnabled() && !runner->startButton()->disabled(); }))
        << "the form validated without a Documents or Downloads folder";

    QTest::mouseClick(start, Qt::LeftButton);
    // Downloads was removed above, so its existence with content proves the run recreated it.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(home.downloads()) && !fs::is_empty(home.downloads()); }));
    ASSERT_TRUE(form->file().has_value());
    // The expected report has the form's file name with a .log extension, in the same folder.
    const fs::path report = form->file()->parent_path() / (form->file()->stem().string() + ".log");
    EXPECT_EQ(form->file()->parent_path(), home.downloads());
    // Start is hidden while the run is busy; it is visible again once the run has ended.
    ASSERT_TRUE(waitUntil([&] { return start->isVisible(); })) << "the run ended";
    // The window is destroyed before the folders are listed, so the listing reflects the home
    // after teardown.
    window.reset();

    EXPECT_EQ(entriesOf(home.path()), std::set<std::string>{"Downloads"}) << "nothing else in the home folder";
    // Only the .log report is present, so nothing is written under the .txt name that the form
    // chose.
    EXPECT_EQ(entriesOf(home.downloads()), std::set<std::string>{report.filename().string()});
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("# Shop checked"), std::string::npos) << text.str();
}
