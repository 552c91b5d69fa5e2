/*
 * Exercises simpleRunner, which builds the application window, its provider tree, routes, notices
 * and helper services from a SimpleRunnerSettings. The SimpleRunnerTest fixture registers a theme
 * model in the service locator, points the brew check at a missing folder and builds settings with
 * an idle job; start() opens the window with default routes and then begins capturing uncaught
 * errors, and the destructor takes the window down before resetting the locator.
 * FeedbackOverlayOnTheRunnerPage adds the runner page with the feedback overlay switched to
 * navigating, for keyboard-focus and layout checks. Free-standing tests cover the logging set-up,
 * the licence year, the header icon's colours and the refusal of a plain QApplication.
 */
#include "pkg_simple_runner/application/application_impl.h"
#include "pkg_simple_runner/application/simple_runner.h"
#include "pkg_simple_runner/l10n/simple_runner_text.h"
#include "pkg_simple_runner/models/worker_runner_model.h"
#include "pkg_simple_runner/navigation/navigate_to.h"
#include "pkg_simple_runner/pages/empty_page.h"
#include "pkg_simple_runner/pages/simple_runner_page.h"
#include "pkg_simple_runner/providers/busy_provider.h"
#include "pkg_simple_runner/providers/can_forward_to_provider.h"
#include "pkg_simple_runner/providers/my_form_is_valid_provider.h"
#include "pkg_simple_runner/providers/queue_provider.h"
#include "pkg_simple_runner/services/background_worker.h"
#include "pkg_simple_runner/services/crash_mailer.h"
#include "pkg_simple_runner/services/receive_port.h"
#include "pkg_simple_runner/vo/simple_runner_timings.h"
#include "pkg_simple_runner/widgets/feedback_button.h"
#include "pkg_simple_runner/widgets/header_icon.h"
#include "pkg_simple_runner/widgets/user_feedback_overlay.h"
#include "pkg_simple_runner/widgets/worker_runner_controller.h"

#include "mail_test_support.h"
#include "runner_test_support.h"

#include "pkg_application_scaffold/models/ks_scaffold_model.h"
#include "pkg_application_scaffold/widgets/scaffold/ks_app_bar.h"
#include "pkg_application_scaffold/widgets/scaffold/ks_notice_area.h"
#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_core_ui/preferences/ks_preferences.h"
#include "pkg_dark_mode/models/ks_dark_mode_model.h"
#include "pkg_local_services/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/services/brew_service.h"
#include "pkg_local_services/services/sql_query_service.h"
#include "pkg_locale/models/ks_locale_model.h"
#include "pkg_sql_socket_connection/sql_application_ports.h"
#include "pkg_themes/models/ks_theme_model.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_widgets/application/ks_failed_application.h"
#include "pkg_widgets/behaviors/ks_custom_scroll_behavior.h"

#include "ks_platform/exception.h"
#include "ks_platform/logger.h"
#include "ks_platform/microtasks.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/uncaught.h"
#include "ks_platform_qt/license_registry.h"
#include "ks_platform_qt/preference_store.h"
#include "ks_testing/log_capture.h"
#include "ks_testing/temp_home.h"
#include "ks_testing/uncaught_capture.h"
#include "ks_testing_qt/keys.h"
#include "ks_testing_qt/system_keyboard.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

using namespace ks;
using namespace ks::testing;
using namespace std::chrono_literals;

namespace
{

// Serves as the window title and as the package name under which the frame registers its licence.
const QString kTitle = "KORVEL - shop duplicates (Tessel 3.0)";

KSBuildVersion buildVersion()
{
    // The date in the build string gives the licence year 2025.
    return KSBuildVersion("runner_test", "Build 2025-01-07 - 10:56:09", "Revision 1", "Version 1.2.3");
}

// A fake command-line tool: a "#!/bin/sh" script in its own folder.
std::string writeTool(const std::filesystem::path& folder, const std::string& name, const std::string& body)
{
    // Owner-only permissions include execute, so the script can be run; its first line makes
    // /bin/sh its interpreter.
    std::filesystem::create_directories(folder);
    const auto path = folder / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
}

// The services the required-tool check asks, one of them missing.
class MissingTool : public AbstractService
{
public:
    // Never returns: it throws with the install hint, which the missing-tool screen shows followed
    // by a newline.
    bool isPresent() override
    {
        throw LocalServiceNotPresentException("Use 'brew install exiftool' (https://exiftool.org).");
    }
};

class SimpleRunnerTest : public ::testing::Test
{
protected:
    SimpleRunnerTest()
    {
        // Registered before any window exists, so the frame uses the locator's theme model rather
        // than making its own.
        ServiceLocator::instance().registerSingleton<KSThemeModel>(theme);
        brew = std::make_unique<BrewService>(std::vector<std::string>{(tools.path() / "none").string()});
    }

    ~SimpleRunnerTest() override
    {
        // The window goes first, while the locator still holds the theme, then the locator is
        // cleared for the next test.
        window.reset();
        ServiceLocator::instance().reset();
    }

    SimpleRunnerSettings
    settings(Worker worker
             = Worker([](WorkerParameters&, ks::StopToken) {},
                      [](QWidget*, FormParametersProvider&, const WorkerParameters& base) { return base.clone(); }))
    {
        // No form builder; brew and sql are read from the fixture at this point, so either must be
        // replaced before settings() is called, and sql is null until settingsWithSqlHelper makes
        // one.
        SimpleRunnerSettings result(kTitle, buildVersion(),
                                    FeedbackData("noreply@maker.invalid", "support@maker.invalid", {}), nullptr,
                                    std::move(worker));
        result.localTools.brew = brew.get();
        result.localTools.sqlQuery = sql.get();
        return result;
    }

    // Settings whose SQL helper is a fake mono with `monoBody`, beside a connector file. The helper's
    // output is judged `startCheckDelay` after its start: what the fake prints must reach it by then.
    SimpleRunnerSettings settingsWithSqlHelper(const std::string& monoBody,
                                               std::chrono::milliseconds startCheckDelay = 100ms)
    {
        // Lays out the application folder in which the SQL service looks for its connector, with a
        // placeholder connector file, and puts the fake mono in a folder of its own.
        const auto app = tools.path() / "app";
        std::filesystem::create_directories(app / "assets/packages/pkg_sql_socket_connection/bin/macos");
        std::ofstream(app / "assets/packages/pkg_sql_socket_connection/bin/macos/Quorvex.exe") << "connector";
        writeTool(tools.path() / "mono", "mono", monoBody);
        SqlQueryServiceOptions options;
        options.monoFolders = {(tools.path() / "mono").string()};
        options.executableFolder = app.string();
        options.startCheckDelay = startCheckDelay;
        options.stopDelay = 50ms;
        // The helper's output lines are swallowed.
        options.echo = [](const std::string&) {};
        // Made before settings() is called below, so the settings pick up this service.
        sql = std::make_unique<SqlQueryService>(options);
        auto run = settings();
        // Every LocalService asked for resolves to the same SQL service.
        run.serviceFor = [this](LocalService) -> AbstractService& { return *sql; };
        return run;
    }

    void start(std::vector<LocalService> services = {},
               std::optional<SimpleRunnerSettings> given = std::nullopt,
               RouteMap routes = {})
    {
        // Default routes only when none are given; /empty shares its name with the frame's own
        // route and is replaced where it stands, as the provider-tree test shows.
        if (routes.names().isEmpty()) {
            routes = RouteMap{
                {"/sample", [](QWidget*) -> QWidget* { return new QLabel("sample"); }},
                {"/empty", [](QWidget*) -> QWidget* { return new QLabel("application's empty"); }},
            };
        }
        window = simpleRunner<TestForm>(
            application, [](QWidget*) -> QWidget* { return new QLabel("footer"); }, std::move(services), {}, form,
            std::move(routes), given ? *given : settings());
        // The capture only starts once simpleRunner has returned; tests that want the frame's own
        // handler reset it.
        uncaught.emplace();
    }

    template <class T>
    std::shared_ptr<T> provided() const
    {
        // maybeOf gives null when the tree holds no T, which the missing-tool test relies on.
        return KSProvider<T>::maybeOf(window.get());
    }

    // Members are initialised in declaration order, so home exists before form asks it for its
    // downloads folder.
    TempHome home;
    FastTimings timings;
    TempDir tools;
    std::shared_ptr<KSThemeModel> theme = std::make_shared<KSThemeModel>();
    std::shared_ptr<ApplicationImpl> application = std::make_shared<ApplicationImpl>();
    std::shared_ptr<TestForm> form = std::make_shared<TestForm>(home.downloads() / "report.txt");
    std::unique_ptr<BrewService> brew;
    std::unique_ptr<SqlQueryService> sql;
    std::unique_ptr<SimpleRunnerWindow> window;
    std::optional<UncaughtCapture> uncaught;
};

} // namespace

// The frame opens on its own empty page and, once ready, replaces it with the application's
// /sample, leaving a stack of one page.
TEST_F(SimpleRunnerTest, OpensTheWindowShowsTheEmptyPageAndThenTheApplicationsFirstRoute)
{
    start();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), kTitle);
    EXPECT_EQ(window->minimumSize(), QSize(1280, 720));
    EXPECT_EQ(window->size(), QSize(1280, 720));

    ASSERT_TRUE(navigatorKey);
    EXPECT_EQ(currentRouteName(), "/empty");
    EXPECT_NE(qobject_cast<EmptyPage*>(navigatorKey->currentWidget()), nullptr)
        << "the frame's page, not the application's";
    // English until the root is ready, whatever locale is stored.
    EXPECT_EQ(SimpleRunnerText::of(navigatorKey)->localeName(), "en");
    EXPECT_NE(dynamic_cast<const KSCustomScrollBehavior*>(KSScrollBehavior::of(navigatorKey).get()), nullptr)
        << "content can be dragged with the mouse";

    ASSERT_TRUE(waitUntil([] { return currentRouteName() == "/sample"; }));
    EXPECT_EQ(navigatorKey->count(), 1) << "no way back";
    EXPECT_TRUE(uncaught->messages().empty());
}

TEST_F(SimpleRunnerTest, ErrorsTheUserInterfaceReportsGoToTheCrashMailer)
{
    // Every mail goes to a loopback address where nothing listens.
    ScopedMailServer relay(deadServer());
    // With the capture reset, reportUncaught reaches the frame's handler, which passes the error
    // to the crash mailer; its error output is redirected into a string that must then hold the
    // error's text.
    start();
    uncaught.reset();
    std::ostringstream errors;
    std::ostream* previous = CrashMailer::setErrorStream(&errors);
    reportUncaught(std::make_exception_ptr(Exception("a slot failed")));
    CrashMailer::setErrorStream(previous);
    EXPECT_NE(errors.str().find("a slot failed"), std::string::npos) << errors.str();
    // Removes the handler set during start so it does not outlive the test.
    setUncaughtHandler({});
}

TEST_F(SimpleRunnerTest, TheProviderTreeHoldsTheGivenObjectsAndNewModels)
{
    start();
    EXPECT_EQ(provided<IApplication>(), application);
    EXPECT_EQ(provided<TestForm>(), form);
    EXPECT_EQ(provided<KSThemeModel>(), theme) << "the locator's theme model, not a new one";
    EXPECT_EQ(*provided<FeedbackData>(), FeedbackData("noreply@maker.invalid", "support@maker.invalid", {}));
    EXPECT_EQ(*provided<KSBuildVersion>(), buildVersion());
    EXPECT_EQ(*provided<SqlApplicationPorts>(), SqlApplicationPorts::example);
    EXPECT_TRUE(provided<std::vector<LocalService>>()->empty());
    EXPECT_FALSE(provided<BusyProvider>()->busy());
    EXPECT_FALSE(provided<MyFormIsValidProvider>()->valid());
    EXPECT_FALSE(provided<CanForwardToProvider>()->canForwardTo());
    EXPECT_TRUE(provided<QueueProvider>()->isEmpty());
    // The tree's locale model is a new one, not the locator's; when the locator has none it is
    // compared against null.
    EXPECT_NE(provided<KSLocaleModel>(),
              ServiceLocator::instance().isRegistered<KSLocaleModel>() ? ServiceLocator::instance().get<KSLocaleModel>()
                                                                       : nullptr);
    EXPECT_NE(provided<KSScaffoldModel>(), nullptr);
    EXPECT_EQ(provided<KSDarkModeModel>()->mode(), ThemeMode::light);
    EXPECT_NE(provided<EventBus>(), nullptr);
    EXPECT_NE(provided<Worker>(), nullptr);
    // /runner is the frame's route, added after the application's two.
    EXPECT_EQ(provided<RouteMap>()->names(), (QStringList{"/sample", "/empty", "/runner"}))
        << "an application route of a frame route's name is replaced where it stands";
    QWidget context;
    // The builder builds into a given parent; the unique_ptr takes the result so it is freed when
    // the test ends.
    std::unique_ptr<QWidget> header(provided<HeaderWidgetsBuilder>()->builder()(&context));
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->children().isEmpty()) << "an empty box";

    ASSERT_FALSE(LicenseRegistry::licenses().empty());
    // The frame's licence is the last one registered, under the window title and with the build
    // year.
    const LicenseEntry& licence = LicenseRegistry::licenses().back();
    EXPECT_EQ(licence.packages, QStringList{kTitle});
    EXPECT_TRUE(licence.text.contains("2025")) << licence.text.toStdString();

    // Taking the tree down disposes the models it made and leaves the given ones alone.
    const auto busy = provided<BusyProvider>();
    const auto locale = provided<KSLocaleModel>();
    window.reset();
    EXPECT_TRUE(busy->isDisposed());
    EXPECT_TRUE(locale->isDisposed());
    EXPECT_FALSE(theme->isDisposed());
    EXPECT_FALSE(form->isDisposed());
}

TEST_F(SimpleRunnerTest, TheLocatorsThemeModelSwitchesTheWindowsTheme)
{
    start();
    Microtasks::drain();
    // Microtasks must run before the window's theme follows the locator's model.
    EXPECT_EQ(Theme::current().colorScheme.primary, theme->light().colorScheme.primary);
    theme->setTheme(KSTheme::Korvel);
    // The switch reaches the window later, so the test waits until the current theme matches the
    // new one's light colours.
    ASSERT_TRUE(waitUntil([&] { return Theme::current().colorScheme.primary == theme->light().colorScheme.primary; }));
    EXPECT_EQ(theme->theme(), KSTheme::Korvel);
}

TEST_F(SimpleRunnerTest, TheStoredLocaleTakesEffectOnceTheRootIsReadyWithQtsOwnTexts)
{
    // A stored Dutch choice does not apply at once: the window opens in English and turns Dutch
    // only after /sample shows.
    KSPreferences::set(KSLocaleModel::cookieName, "nl_NL");
    start();
    EXPECT_EQ(SimpleRunnerText::of(navigatorKey)->localeName(), "en");
    ASSERT_TRUE(waitUntil([] { return currentRouteName() == "/sample"; }));
    ASSERT_TRUE(waitUntil([] { return SimpleRunnerText::of(navigatorKey)->localeName() == "nl"; }));
    // Qt's own translations are loaded along with the frame's texts.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), QString("P&lakken")) << "Qt's own texts in Dutch too";

    // A switch of the locale picker takes Qt's texts along.
    provided<KSLocaleModel>()->setLocale("en_US");
    ASSERT_TRUE(waitUntil([] { return SimpleRunnerText::of(navigatorKey)->localeName() == "en"; }));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), QString("&Paste"));
    provided<KSLocaleModel>()->setLocale("nl_NL");
    ASSERT_TRUE(waitUntil([] { return QCoreApplication::translate("QLineEdit", "&Paste") == "P&lakken"; }));
    // Destroying the window takes the Dutch Qt texts away again.
    window.reset();
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), QString("&Paste"))
        << "the root's language went with it";
}

TEST_F(SimpleRunnerTest, OutdatedBrewFormulaeShowTheRedBrewNotice)
{
    struct Case
    {
        const char* output;
        bool notice;
    };
    // Only the first output brings the notice; the second prints git followed by an empty line.
    const Case cases[] = {
        {"printf 'git\\nqt\\n'", true},
        {"printf 'git\\n\\n'", false},
    };
    // The notice stays its own time, so that a slow machine still sees it.
    SimpleRunnerTimings lasting = SimpleRunnerTimings::current();
    // A default-constructed SimpleRunnerTimings holds the product's own notice time, undoing
    // FastTimings for this one value.
    lasting.brewNotice = SimpleRunnerTimings().brewNotice;
    SimpleRunnerTimings::set(lasting);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        // Each case gets its own folder, so the second BrewService cannot find the first case's
        // script.
        const auto folder = tools.path() / (c.notice ? "two" : "one");
        writeTool(folder, "brew", c.output);
        // Replaced before start, since settings() reads brew when the window is built.
        brew = std::make_unique<BrewService>(std::vector<std::string>{folder.string()});
        start();
        const QWidget* notice = nullptr;
        // A notice due 50 ms after the start may be late on a loaded machine; none is looked for a while.
        const bool shown
            = waitUntil([&] { return (notice = KSNoticeArea::of(window.get()).currentNoticeContent()) != nullptr; },
                        c.notice ? 10s : 500ms);
        EXPECT_EQ(shown, c.notice);
        if (shown) {
            ASSERT_NE(qobject_cast<const QLabel*>(notice), nullptr);
            EXPECT_EQ(qobject_cast<const QLabel*>(notice)->text(),
                      "Please consider updating your brew dependencies in a terminal with "
                      "the `brew upgrade` command...");
        }
        // Each case closes its window before the next opens another.
        window.reset();
    }
}

// A choice that cannot be stored is told once per window, red, naming the file and why; one that
// fails before the window shows is told once it does.
TEST_F(SimpleRunnerTest, AChoiceThatCannotBeStoredIsToldOnceAlsoWhenItFailedBeforeTheWindowShowed)
{
    // Builds a preference-store failure for the given file, with a read-only file system as its
    // cause.
    const auto failure = [](const char* file) {
        return std::make_exception_ptr(PreferenceNotStored("theme.mode", file, PreferenceNotStored::Reason::system,
                                                           make_error_code(std::errc::read_only_file_system)));
    };
    auto run = settings();
    bool visibleWhenTold = true;
    run.beforeShow = [&] {
        // The window member is only assigned once simpleRunner returns, so the null check guards
        // this call made while it runs.
        visibleWhenTold = window && window->isVisible();
        PreferenceStore::reportUnsaved(failure("/h/.config/k.conf"));
    };
    start({}, std::move(run));
    EXPECT_FALSE(visibleWhenTold);
    const QWidget* notice = KSNoticeArea::of(window.get()).currentNoticeContent();
    ASSERT_NE(qobject_cast<const QLabel*>(notice), nullptr) << "told as the window shows";
    EXPECT_EQ(qobject_cast<const QLabel*>(notice)->text(),
              "Your choice holds until the program closes: it could not be saved in \"/h/.config/k.conf\": "
              "Read-only file system.");
    // The pixel at (2, 2) of the notice's own image gives its background colour.
    EXPECT_EQ(KSNoticeArea::of(window.get()).currentNotice()->grab().toImage().pixelColor(2, 2), QColor(0xDC3545))
        << "red";
    // A second failure in the same window adds no waiting notice.
    PreferenceStore::reportUnsaved(failure("/h/.config/other.conf"));
    EXPECT_EQ(KSNoticeArea::of(window.get()).waitingNotices(), 0) << "told once";
    window.reset();
    // Clears the unsaved-preference sink once the window is gone.
    PreferenceStore::setUnsavedSink({});
}

TEST_F(SimpleRunnerTest, TheStartedSqlHelperMakesTheRootReadyAndClosingTheWindowStopsIt)
{
    const auto pidFile = tools.path() / "pid";
    // The fake mono writes its own process id and then execs sleep, which keeps that id, so the
    // file names the process that goes on running.
    start({LocalService::sqlQuery}, settingsWithSqlHelper("echo $$ > '" + pidFile.string() + "'\nexec sleep 30"));
    ASSERT_TRUE(waitUntil([] { return currentRouteName() == "/sample"; }));
    // The helper counts as started while it runs, which may be before the fake has written its id.
    pid_t pid = 0;
    // Retried until the file holds a positive id, since it may still be empty or absent when the
    // root is ready.
    ASSERT_TRUE(waitUntil([&] { return (std::ifstream(pidFile) >> pid) && pid > 0; }));
    // Signal 0 checks that the process exists without sending it anything.
    EXPECT_EQ(::kill(pid, 0), 0) << "the connector runs";

    window->close();
    // Once the process is gone, kill fails.
    EXPECT_TRUE(waitUntil([&] { return ::kill(pid, 0) != 0; })) << "closing the window stops it";
}

TEST_F(SimpleRunnerTest, ATakenSqlPortKeepsTheWindowOnItsStartPageWithTheRedNotice)
{
    // The product's own times for the helper's first words and for the notice: a loaded machine may
    // take a while to run even a shell script, and the notice must not be gone before it is seen.
    SimpleRunnerTimings lasting = SimpleRunnerTimings::current();
    lasting.sqlNotice = SimpleRunnerTimings().sqlNotice;
    SimpleRunnerTimings::set(lasting);
    // Waits 2 s before judging the helper's output, so the bind error it prints is surely read by
    // then.
    start({LocalService::sqlQuery}, settingsWithSqlHelper("echo 'bind: Address already in use'\nexec sleep 30", 2s));
    const QWidget* notice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (notice = KSNoticeArea::of(window.get()).currentNoticeContent()) != nullptr; }));
    ASSERT_NE(qobject_cast<const QLabel*>(notice), nullptr);
    EXPECT_EQ(qobject_cast<const QLabel*>(notice)->text(),
              "Error: Cannot start SQL service connector. Address already in use.");
    // The root never becomes ready, so the empty page stays, checked again after 200 ms.
    EXPECT_EQ(currentRouteName(), "/empty");
    settle(200ms);
    EXPECT_EQ(currentRouteName(), "/empty");
}

TEST_F(SimpleRunnerTest, AMissingToolShowsTheFailedApplicationInsteadOfTheTree)
{
    MissingTool missing;
    auto run = settings();
    // Every tool asked for resolves to the missing one, which throws its hint from isPresent.
    run.serviceFor = [&](LocalService) -> AbstractService& { return missing; };
    start({LocalService::exif}, run);

    auto* failed = qobject_cast<KSFailedApplication*>(window->content());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->title(), kTitle);
    EXPECT_EQ(failed->message().toStdString(), "Use 'brew install exiftool' (https://exiftool.org).\n")
        << "the collected hints, one line each";
    EXPECT_EQ(provided<IApplication>(), nullptr) << "the provider tree is never built";
    settle(100ms);
    // No provider tree means no navigator is ever set.
    EXPECT_FALSE(navigatorKey);
}

// The application's start-up request goes on while the window is built: what it hands the frame
// to wait for runs once, with the content built and the window not yet shown, also when the
// failed-application screen takes the application's place.
TEST_F(SimpleRunnerTest, WhatMustEndBeforeTheWindowOpensRunsOnceTheContentIsBuilt)
{
    MissingTool missing;
    for (const bool toolMissing : {false, true}) {
        // Closes the previous round's window before this round builds another.
        window.reset();
        int calls = 0;
        bool shownBefore = true;
        bool contentBefore = false;
        auto run = settings();
        run.beforeShow = [&] {
            ++calls;
            // The window member is still unassigned while simpleRunner runs, so the frame is found
            // among the top-level widgets.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* frame = qobject_cast<SimpleRunnerWindow*>(widget)) {
                    shownBefore = frame->isVisible();
                    contentBefore = frame->content() != nullptr;
                }
            }
        };
        if (toolMissing)
            run.serviceFor = [&](LocalService) -> AbstractService& { return missing; };
        start(toolMissing ? std::vector<LocalService>{LocalService::exif} : std::vector<LocalService>{}, run);
        EXPECT_EQ(calls, 1) << toolMissing;
        EXPECT_FALSE(shownBefore) << toolMissing;
        EXPECT_TRUE(contentBefore) << toolMissing;
        EXPECT_TRUE(window->isVisible()) << toolMissing;
    }
}

TEST_F(SimpleRunnerTest, NavigatingToAnUnknownRouteFailsAndKeepsThePage)
{
    start();
    ASSERT_TRUE(waitUntil([] { return currentRouteName() == "/sample"; }));
    QWidget* page = navigatorKey->currentWidget();
    // The unknown route throws from navigateTo and leaves the current page in place; a known one
    // still works afterwards.
    EXPECT_THROW(navigateTo(page, "/nowhere"), Exception);
    EXPECT_EQ(navigatorKey->currentWidget(), page);
    navigateTo(page, "/runner");
    EXPECT_EQ(currentRouteName(), "/runner");
    EXPECT_NE(qobject_cast<SimpleRunnerPage*>(navigatorKey->currentWidget()), nullptr);
}

TEST_F(SimpleRunnerTest, DisposingTheRootStopsAndClosesTheBackgroundWorker)
{
    start();
    std::atomic<bool> stopped = false;
    std::atomic<bool> running = false;
    WorkerRunnerModel model;
    auto recorder = std::make_unique<ReceivePort>();
    // The job polls its stop token every 5 ms until a stop is asked for.
    WorkerRunnerController::backgroundWorker().run(
        [&](WorkerParameters&, ks::StopToken stop) {
            running = true;
            while (!stop.stopRequested())
                std::this_thread::sleep_for(5ms);
            stopped = true;
        },
        WorkerParameters(recorder->sendPort(), SimpleRunnerText::of(navigatorKey)), [] {}, [](const WorkerError&) {});
    // The job must be running before the window goes, so the stop request reaches a live loop.
    ASSERT_TRUE(waitUntil([&] { return running.load(); }));
    window.reset();
    // Read right after reset without waiting, so tearing the root down waits for the job to end
    // once it has asked it to stop.
    EXPECT_TRUE(stopped);
}

namespace
{

// The runner page of a started frame, with the feedback overlay around it opened from the page's
// Feedback button and navigating.
class FeedbackOverlayOnTheRunnerPage : public SimpleRunnerTest
{
protected:
    void SetUp() override
    {
        // Opens /runner once /sample shows, waits for the Feedback button and a visible app bar,
        // and needs the window active so key presses reach it; clicking Feedback opens the
        // overlay, then navigate() switches it to navigating.
        start();
        ASSERT_TRUE(waitUntil([] { return currentRouteName() == "/sample"; }));
        navigateTo(navigatorKey, "/runner");
        ASSERT_TRUE(waitUntil([this] {
            const auto* button = shown<FeedbackButton>();
            return button && appBar();
        }));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        overlay = shown<UserFeedbackOverlay>();
        ASSERT_NE(overlay, nullptr);
        QTest::mouseClick(feedback(), Qt::LeftButton);
        ASSERT_TRUE(overlay->isOpen());
        navigate();
    }

    // The widget of class T that shows (neither class has a meta-object of its own).
    template <class T>
    T* shown() const
    {
        // Returns the first visible widget of class T among the window's descendants, or null when
        // none shows.
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (auto* found = dynamic_cast<T*>(widget); found && widget->isVisible())
                return found;
        }
        return nullptr;
    }

    QAbstractButton* feedback() const { return shown<FeedbackButton>()->button(); }

    const KSAppBar* appBar() const
    {
        // The first visible app bar, or null when none shows.
        for (const KSAppBar* bar : window->findChildren<KSAppBar*>()) {
            if (bar->isVisible())
                return bar;
        }
        return nullptr;
    }

    QWidget* part(const char* name) const
    {
        // Looks the overlay's part up by object name; a missing one is recorded as a failure and
        // null is returned.
        auto* found = overlay->findChild<QWidget*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void navigate() const
    {
        // Clicking the overlay's navigate control must switch it to navigating with its bar shown.
        QTest::mouseClick(static_cast<QAbstractButton*>(part("feedbackNavigate")), Qt::LeftButton);
        ASSERT_EQ(overlay->mode(), UserFeedbackOverlay::Mode::navigate);
        ASSERT_TRUE(part("feedbackNavigateBar")->isVisible());
    }

    // The drawing panel shows, with the keyboard focus inside it.
    bool panelHoldsTheFocus() const
    {
        const QWidget* focus = QApplication::focusWidget();
        // The overlay is open in draw mode, its panel shows, and the focus widget lies inside the
        // panel.
        return overlay->isOpen() && overlay->mode() == UserFeedbackOverlay::Mode::draw
            && part("feedbackPanel")->isVisible() && focus && part("feedbackPanel")->isAncestorOf(focus);
    }

    // Where `key` takes the focus from where it is, press by press, until it is back (at most 60).
    static std::vector<QWidget*> lap(Qt::Key key)
    {
        // The starting widget is compared against after every press, so a full round ends with it
        // as its last stop.
        QWidget* from = QApplication::focusWidget();
        std::vector<QWidget*> stops;
        for (int i = 0; i < 60; ++i) {
            press(key);
            stops.push_back(QApplication::focusWidget());
            if (stops.back() == from)
                return stops;
        }
        ADD_FAILURE() << "the focus never came back";
        return stops;
    }

    static std::string nameOf(const QWidget* widget)
    {
        if (!widget)
            return "nothing";
        // The accessible name when there is one, else the object name, followed by the class name.
        const QString name = widget->accessibleName().isEmpty() ? widget->objectName() : widget->accessibleName();
        return name.toStdString() + " (" + widget->metaObject()->className() + ")";
    }

    UserFeedbackOverlay* overlay = nullptr;
};

} // namespace

// While navigating, Tab and Backtab go round the bar's controls with the page's, the bar's where it
// shows: after the app bar's controls, before the rest of the page. (The page's own round keeps to
// the page.)
TEST_F(FeedbackOverlayOnTheRunnerPage, TabAndBacktabGoRoundTheBarWithThePage)
{
    // The round starts from the Feedback button, so forward ends with that button again.
    feedback()->setFocus(Qt::TabFocusReason);
    const std::vector<QWidget*> forward = lap(Qt::Key_Tab);
    std::string seen;
    for (const QWidget* stop : forward)
        seen += "\n  " + nameOf(stop);
    // In the round, the bar's Draw is followed by its Close and preceded by a control of the app
    // bar.
    const auto at = std::find(forward.begin(), forward.end(), part("feedbackBarDraw"));
    ASSERT_NE(at, forward.end()) << "Tab never reaches the bar's Draw:" << seen;
    ASSERT_NE(at + 1, forward.end()) << seen;
    EXPECT_EQ(*(at + 1), part("feedbackBarClose")) << seen;
    ASSERT_NE(at, forward.begin()) << seen;
    EXPECT_TRUE(appBar()->isAncestorOf(*(at - 1))) << "before the bar: " << nameOf(*(at - 1)) << seen;
    // At least two of the round's stops lie inside the app bar.
    EXPECT_GE(std::count_if(forward.begin(), forward.end(), [this](QWidget* w) { return appBar()->isAncestorOf(w); }),
              2)
        << "the header's language and dark mode" << seen;

    // Backtab goes the same round the other way.
    std::vector<QWidget*> backward = lap(Qt::Key_Backtab);
    // Both rounds end on the starting widget; reversing all but that last stop turns a backward
    // round into the forward one, so [c, b, a, F] becomes [a, b, c, F].
    std::reverse(backward.begin(), backward.end() - 1);
    EXPECT_EQ(backward, forward);
}

// While navigating, Escape brings the panel back from wherever the focus is in the window, with the
// focus inside it; so does the Feedback button, pressed again.
TEST_F(FeedbackOverlayOnTheRunnerPage, EscapeOrFeedbackBringsThePanelBack)
{
    feedback()->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> stops = lap(Qt::Key_Tab);
    // The round must hold at least five stops to cover the page, the app bar and the bar.
    ASSERT_GE(stops.size(), 5u);
    for (QWidget* stop : stops) {
        SCOPED_TRACE(nameOf(stop));
        // Each Escape that works leaves draw mode, so navigating is entered again before the next
        // stop.
        if (overlay->mode() != UserFeedbackOverlay::Mode::navigate)
            navigate();
        stop->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), stop);
        press(Qt::Key_Escape);
        EXPECT_TRUE(panelHoldsTheFocus()) << "the focus on " << nameOf(QApplication::focusWidget());
    }

    navigate();
    // Clicking Feedback again and pressing Space on it must each bring the panel back as Escape
    // does.
    QTest::mouseClick(feedback(), Qt::LeftButton);
    EXPECT_TRUE(panelHoldsTheFocus()) << "clicked";
    navigate();
    feedback()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    EXPECT_TRUE(panelHoldsTheFocus()) << "Space";

    // Closed, the overlay gives the focus back where the user had navigated to.
    press(Qt::Key_Escape);
    EXPECT_FALSE(overlay->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), feedback());
}

// Escape held down does one thing: while navigating it brings the panel back, and its repeats close
// neither the overlay nor a notice underneath, however the window system sends them, also while a
// screen reader's bridge hands the keys on. Each new press does the next thing.
TEST_F(FeedbackOverlayOnTheRunnerPage, EscapeHeldDownDoesOneThing)
{
    KSNoticeArea& notices = KSNoticeArea::of(window.get());
    // The notice lasts a minute, so it is still up when the held Escape ends.
    notices.showNotice(QStringLiteral("Ready..."), std::nullopt, std::chrono::minutes(1));
    ks::testing::SystemKeyboard keyboard;
    // Each way of holding Escape starts from navigating with the focus on Feedback and must end
    // with the panel holding the focus and the notice still shown.
    keyboard.holdEachWay(
        Qt::Key_Escape, 3,
        [&] {
            if (overlay->mode() != UserFeedbackOverlay::Mode::navigate)
                navigate();
            feedback()->setFocus(Qt::TabFocusReason);
        },
        [&] {
            EXPECT_TRUE(panelHoldsTheFocus()) << "the focus on " << nameOf(QApplication::focusWidget());
            EXPECT_NE(notices.currentNotice(), nullptr);
        });

    // The first fresh press closes the overlay and leaves the notice; the second closes the
    // notice.
    keyboard.click(Qt::Key_Escape);
    EXPECT_FALSE(overlay->isOpen());
    EXPECT_NE(notices.currentNotice(), nullptr);
    keyboard.click(Qt::Key_Escape);
    EXPECT_EQ(notices.currentNotice(), nullptr);
}

// At the window's own size and at the least it is laid out for, in English and in Dutch, the bar
// leaves the app bar's title and its controls in view, and lies inside the window.
TEST_F(FeedbackOverlayOnTheRunnerPage, TheBarLiesClearOfTheAppBarsTitleAndControls)
{
    // The minimum size is dropped so the window can be resized to 1024 by 600.
    window->setMinimumSize(0, 0);
    for (const QSize size : {QSize(1280, 720), QSize(1024, 600)}) {
        window->resize(size);
        for (const char* locale : {"en_US", "nl_NL"}) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + ", " + locale);
            provided<KSLocaleModel>()->setLocale(locale);
            // The hint is loaded for the same locale, so the wait knows when the bar shows the new
            // language.
            const QString hint
                = std::static_pointer_cast<const SimpleRunnerText>(SimpleRunnerText::delegate()->load(QLocale(locale)))
                      ->feedbackNavigateHint();
            // Waits until the bar shows the hint and the resize has taken effect, then processes
            // events so the layout is settled before measuring.
            ASSERT_TRUE(waitUntil([&] {
                return part("feedbackNavigateBar")->findChild<QLabel*>()->text() == hint && window->size() == size;
            }));
            QApplication::processEvents();
            // A widget's rectangle in window coordinates, so parts from different parents can be
            // compared.
            const auto place = [this](const QWidget* widget) {
                return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
            };
            const QRect bar = place(part("feedbackNavigateBar"));
            const auto text = [](const QRect& rect) {
                return QString("%1,%2 %3x%4")
                    .arg(rect.x())
                    .arg(rect.y())
                    .arg(rect.width())
                    .arg(rect.height())
                    .toStdString();
            };
            EXPECT_TRUE(window->rect().contains(bar)) << text(bar);
            EXPECT_FALSE(bar.intersects(place(appBar()->title())))
                << "the bar " << text(bar) << " over the title " << text(place(appBar()->title()));
            for (const QWidget* control : appBar()->trailing()) {
                EXPECT_FALSE(bar.intersects(place(control)))
                    << "the bar " << text(bar) << " over " << nameOf(control) << " " << text(place(control));
            }
        }
    }
}

TEST(SimpleRunnerStartUp, LogsOnlyWarningsAndAboveFormattedIntoTheDiscardedDebugOutput)
{
    LogCapture log; // restores the root level afterwards
    // However often the process sets logging up, each record is handed on once.
    SimpleRunnerStartUp::initLogging();
    SimpleRunnerStartUp::initLogging();
    EXPECT_EQ(Logger::rootLevel().value, Level::WARNING.value);

    // qInstallMessageHandler takes a plain function pointer, so the handler is a lambda without
    // captures and the lines are kept in a static vector, cleared first.
    static std::vector<QString> lines;
    lines.clear();
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { lines.push_back(message); });
    // An info record is below the WARNING root level and produces nothing; the severe record on
    // the KSLogViewer logger is dropped as well, so only the Paths record reaches the handler.
    Logger::get("Paths").info("not produced");
    Logger::get("KSLogViewer").severe("dropped");
    Logger::get("Paths").severe("broken");
    qInstallMessageHandler(previous);

    ASSERT_EQ(lines.size(), 1u);
    const std::string line = lines[0].toStdString();
    // The line holds the level, the record's time and then the logger's name and message.
    EXPECT_TRUE(line.starts_with("SEVERE: ")) << line;
    EXPECT_TRUE(line.ends_with(": Paths:broken")) << line;

    LogRecord record{Level::SEVERE, "gone", "Tessel", {}, 0, nullptr, {}, {}};
    record.time = std::chrono::system_clock::time_point(std::chrono::microseconds(1736247369123456LL));
    ScopedTimeZone zone("UTC");
    // The time is written in the local zone, UTC here, down to microseconds.
    EXPECT_EQ(SimpleRunnerStartUp::formatLogLine(record), "SEVERE: 2025-01-07 10:56:09.123456: Tessel:gone");
}

TEST(SimpleRunnerStartUp, TheLicenceYearIsTheBuildDatesYear)
{
    EXPECT_EQ(SimpleRunnerStartUp::licenseYear(buildVersion()), "2025");
    // A default build version gives 1970.
    EXPECT_EQ(SimpleRunnerStartUp::licenseYear(KSBuildVersion()), "1970");
}

TEST(HeaderIcon, TakesItsColourFromTheTitlesHead)
{
    // The head is the title's text before its first " - ", or its first word when there is none;
    // an empty title gives an empty head.
    const std::pair<const char*, const char*> cases[] = {
        {"KORVEL - shop duplicates (Tessel 3.0)", "KORVEL"},
        {"Stowbank mount - a - b", "Stowbank mount"},
        {"Single words only", "Single"},
        {"", ""},
    };
    for (const auto& [title, head] : cases) {
        EXPECT_EQ(HeaderIcon::head(title), head) << title;
        HeaderIcon icon(title);
        // The fill colour comes from the head's text, and the icon takes black or white, whichever
        // contrasts more with that fill.
        EXPECT_EQ(icon.fillColor(), fromText(head)) << title;
        EXPECT_EQ(icon.iconColor(), mostContrastingBlackOrWhite(fromText(head))) << title;
    }
}

TEST(SimpleRunnerStart, RefusesAPlainQApplicationWithAMessageThatSaysSo)
{
    // On a plain QApplication the microtasks never run: a run would end with an empty report.
    QProcess program;
    // Runs a separate program that builds the frame on a plain QApplication and waits at most 30 s
    // for it to end; it must exit with code 3 and print the message on standard output.
    program.start(PLAIN_APPLICATION_EXECUTABLE, QStringList());
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 3);
    EXPECT_EQ(program.readAllStandardOutput().trimmed().toStdString(),
              "simpleRunner needs a KSApplication as the application object (a plain QApplication never runs the "
              "microtasks the frame relies on): make the KSApplication first");
}
