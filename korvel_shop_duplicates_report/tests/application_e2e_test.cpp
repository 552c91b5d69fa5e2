// The whole program, driven as a user would: runApplication (what main calls) against the stand-in
// back-end on loopback, in a temporary HOME, offscreen; controls are found by their accessible names.

#include "korvel_shop_duplicates_report/providers/my_form_parameters_provider.h"
#include "korvel_shop_duplicates_report/run_application.h"

#include "report_test_support.h"

#include "pkg_application_scaffold/widgets/scaffold/ks_app_bar.h"
#include "pkg_application_scaffold/widgets/scaffold/ks_notice_area.h"
#include "pkg_application_scaffold/widgets/scaffold/ks_scaffold.h"
#include "pkg_colors/utils/contrast.h"
#include "pkg_core/extensions/file_extension.h"
#include "pkg_core/filesystem/paths.h"
#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_core_ui/preferences/ks_preferences.h"
#include "pkg_core_ui/utils/platform_util.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_core_ui/widgets/ks_painted_ground.h"
#include "pkg_dark_mode/models/ks_dark_mode_model.h"
#include "pkg_dark_mode/widgets/ks_dark_mode_toggle_button.h"
#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_icons/widgets/ks_icon_theme.h"
#include "pkg_local_services/services/brew_service.h"
#include "pkg_locale/models/ks_locale_model.h"
#include "pkg_locale/widgets/ks_locale_picker.h"
#include "pkg_simple_runner/application/simple_runner_app.h"
#include "pkg_simple_runner/application/simple_runner_window.h"
#include "pkg_simple_runner/models/worker_runner_model.h"
#include "pkg_simple_runner/navigation/navigate_to.h"
#include "pkg_simple_runner/services/crash_mailer.h"
#include "pkg_simple_runner/services/feedback_mail.h"
#include "pkg_simple_runner/vo/simple_runner_timings.h"
#include "pkg_simple_runner/widgets/header_icon.h"
#include "pkg_simple_runner/widgets/header_widgets.h"
#include "pkg_simple_runner/widgets/step_trail.h"
#include "pkg_simple_runner/widgets/user_feedback_overlay.h"
#include "pkg_simple_runner/widgets/worker_progress.h"
#include "pkg_simple_runner/widgets/worker_runner.h"
#include "pkg_state_management/extensions/read_context.h"
#include "pkg_state_management/ks_provider.h"
#include "pkg_tessel_api/events/user_logged_out_event.h"
#include "pkg_themes/extensions/ks_button_theme_extension.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_widgets/animations/ks_animation_wrapper.h"
#include "pkg_widgets/buttons/ks_icon_button.h"
#include "pkg_widgets/common/ks_about.h"
#include "pkg_widgets/common/ks_about_dialog.h"
#include "pkg_widgets/common/ks_ink_well.h"
#include "pkg_widgets/common/ks_log_viewer_list.h"
#include "pkg_widgets/common/ks_text.h"
#include "pkg_widgets/common/ks_tooltip.h"
#include "pkg_widgets/common/ks_tooltip_popup.h"
#include "pkg_widgets/dialog/ks_dialog.h"
#include "pkg_widgets/input/ks_input_field.h"
#include "tessel_desktop/base/dialogs/ks_login_dialog_state.h"
#include "tessel_desktop/core/io/local_event_bus.h"

#include "ks_platform/microtasks.h"
#include "ks_platform/service_locator.h"
#include "ks_platform_qt/locale_services.h"
#include "ks_platform_qt/preference_store.h"
#include "ks_testing/child_process.h"
#include "ks_testing/file_faults.h"
#include "ks_testing/files.h"
#include "ks_testing/log_capture.h"
#include "ks_testing/loopback_listener.h"
#include "ks_testing/temp_home.h"
#include "ks_testing/tls_front.h"
#include "ks_testing_qt/focus_trail.h"
#include "ks_testing_qt/ink_contrast.h"
#include "ks_testing_qt/keys.h"
#include "ks_testing_qt/pictures.h"
#include "ks_testing_qt/screen_reader_events.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvel;
using ks::testing::press;
using ks::testing::typeKeys;
using namespace korvel::testing;
using namespace std::chrono_literals;
using ks::testing::TempHome;
using ks::testing::TesselFixture;
using ks::testing::TesselStubServer;

namespace
{

ks::SimpleRunnerWindow* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<ks::SimpleRunnerWindow*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// The visible control of the main window named `name` for screen readers; a button before any
// other widget of that name.
template <class T = QWidget>
T* named(const QString& name)
{
    ks::SimpleRunnerWindow* window = mainWindow();
    if (!window)
        return nullptr;
    T* found = nullptr;
    for (T* widget : window->findChildren<T*>()) {
        if (widget->accessibleName() != name || !widget->isVisibleTo(window))
            continue;
        if (qobject_cast<QAbstractButton*>(widget))
            return widget;
        found = found ? found : widget;
    }
    return found;
}

// Whether the main window shows `text` in a label (a notice, a line of text).
bool showsText(const QString& text)
{
    ks::SimpleRunnerWindow* window = mainWindow();
    if (!window)
        return false;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text() == text && label->isVisibleTo(window))
            return true;
    }
    return false;
}

// The messages of the log's error lines, in order.
std::vector<QString> errorLines()
{
    std::vector<QString> lines;
    const ks::KSLogViewerStore& store = ks::WorkerRunnerModel::store();
    for (std::size_t i = 0; i < store.size(); ++i) {
        const ks::KSLogInfo entry = store.entry(i);
        if (entry.severity() == ks::ErrorSeverity::error)
            lines.push_back(QString::fromStdString(entry.message()));
    }
    return lines;
}

// Start, in either language, while it takes input; else null.
QAbstractButton* startTakingInput()
{
    auto* button = named<QAbstractButton>("Start processing");
    button = button ? button : named<QAbstractButton>("Start verwerking");
    return button && button->isEnabled() ? button : nullptr;
}

// The about box while it is open.
ks::KSAboutDialog* aboutDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<ks::KSAboutDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> readLines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Saves a picture of the window for the README, when KS_GRAB_FOLDER names a folder.
void grab(const char* name)
{
    if (mainWindow())
        ks::testing::savePicture(*mainWindow(), name);
}

// The lines a completed run of the golden fixture writes, without their times: the frame's opening
// lines, every text and log line of the worker, and the frame's closing lines.
std::vector<std::string> expectedReport(const std::filesystem::path& outputFile)
{
    const std::string header = "korvel_shop_duplicates_report/0.0.12/" + ks::PlatformUtil::username().value_or("--")
        + "@" + ks::PlatformUtil::localHostname() + " (macos)";
    std::vector<std::string> lines{header, ".", "Start", "."};
    bool first = true;
    for (std::string line : goldenTranscript()) {
        static const std::regex textLine("^(text|log [A-Za-z.]+ (plain|bold)): ?(.*)$");
        std::smatch match;
        if (!std::regex_match(line, match, textLine))
            continue;
        std::string text = match[3];
        for (auto [escaped, utf8] : {std::pair{"\\u2002", "\u2002"}, std::pair{"\\u2003", "\u2003"}}) {
            for (auto at = text.find(escaped); at != std::string::npos; at = text.find(escaped))
                text.replace(at, std::string(escaped).size(), utf8);
        }
        if (first)
            text = "File: '" + ks::changeExtension(outputFile, "log").string() + "'";
        first = false;
        lines.push_back(text);
    }
    lines.insert(lines.end(), {".", "Ready (<elapsed>)", ".", "Completed with errors"});
    return lines;
}

// A report line without its time, the elapsed time of "Ready (...)" written as "<elapsed>".
std::string withoutTime(const std::string& line)
{
    static const std::regex timed(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}  (.*)$)");
    std::smatch match;
    std::string text = std::regex_match(line, match, timed) ? std::string(match[1]) : "<untimed> " + line;
    static const std::regex ready(R"(^Ready \(\d+:\d\d:\d\d\.\d+\)$)");
    return std::regex_match(text, ready) ? "Ready (<elapsed>)" : text;
}

// What a user does, step by step, each once its condition holds. The steps run from a timer of the
// program's own event loop, one turn at a time, so the program runs between them exactly as it does
// for a person at the screen (a nested wait would hold its microtasks back). A step that waits in
// vain fails the test; after the last step, or a failed one, the window is closed.
class Script : public QObject
{
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    // Waits for `ready`, then does `act`.
    Script& then(std::string what, Condition ready, Action act = {})
    {
        m_steps.push_back({std::move(what), std::move(ready), std::move(act), std::nullopt});
        return *this;
    }
    // Waits `duration` after the step before.
    Script& wait(std::chrono::milliseconds duration, Action act = {})
    {
        m_steps.push_back({"wait", {}, std::move(act), duration});
        return *this;
    }

    void start()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_since.start();
        m_timer.start();
    }

    bool finished() const { return m_next == m_steps.size(); }

private:
    struct Step
    {
        std::string what;
        Condition ready;
        Action act;
        std::optional<std::chrono::milliseconds> delay;
    };

    void poll()
    {
        if (finished())
            return stop();
        const Step& step = m_steps[m_next];
        const bool ready = step.delay ? m_since.elapsed() >= step.delay->count() : step.ready();
        if (!ready) {
            if (m_since.elapsed() > kStepTimeout.count()) {
                ADD_FAILURE() << "waited in vain: " << step.what;
                grab("waited_in_vain");
                m_next = m_steps.size();
                stop();
            }
            return;
        }
        ++m_next;
        m_since.restart();
        if (step.act)
            step.act();
        if (::testing::Test::HasFatalFailure())
            m_next = m_steps.size();
        if (finished())
            stop();
    }

    void stop()
    {
        m_timer.stop();
        if (ks::SimpleRunnerWindow* window = mainWindow())
            window->close();
    }

    static constexpr std::chrono::milliseconds kStepTimeout{30000};
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QTimer m_timer;
    QElapsedTimer m_since;
};

// What the crash mailer prints of every error of the program's own that reached it while this
// lives. The program installs the mailer as the uncaught-error handler at start-up, in place of
// any handler a test puts there first, so its lines are where such an error shows.
class CrashLines
{
public:
    CrashLines()
        : m_previous(ks::CrashMailer::setErrorStream(&m_lines))
    { }
    ~CrashLines() { ks::CrashMailer::setErrorStream(m_previous); }
    CrashLines(const CrashLines&) = delete;
    CrashLines& operator=(const CrashLines&) = delete;

    // Read once the program has ended: the mailer writes from any thread while it runs.
    std::string text() const { return m_lines.str(); }

private:
    std::ostringstream m_lines;
    std::ostream* m_previous;
};

// The dark-mode toggle of the window that shows, found by what it is: the window may speak Dutch.
ks::KSDarkModeToggleButton* darkModeToggle()
{
    auto* toggle = mainWindow() ? mainWindow()->findChild<ks::KSDarkModeToggleButton*>() : nullptr;
    return toggle && toggle->isVisible() ? toggle : nullptr;
}

// The window's mode, as the toggle finds it.
ks::ThemeMode windowMode()
{
    return ks::KSProvider<ks::KSDarkModeModel>::maybeOf(darkModeToggle())->mode();
}

// The notice the window shows, and how many wait behind it.
std::pair<QString, int> noticeAndWaiting()
{
    if (!mainWindow())
        return {};
    const ks::KSNoticeArea& notices = ks::KSNoticeArea::of(mainWindow());
    const auto* label = qobject_cast<const QLabel*>(notices.currentNoticeContent());
    return {label ? label->text() : QString(), notices.waitingNotices()};
}

// Whether the preference writes that the window does not wait for are done.
bool preferencesWritten()
{
    return ks::PreferenceStore::waitForBackgroundWrites(0ms);
}

// The program's next start reads and writes the preference file `file`, in place of the test
// run's, with no language chosen before and nothing registered, as at a start of its own; the
// test run's file comes back afterwards.
class PreferenceFileInUse
{
public:
    explicit PreferenceFileInUse(const std::filesystem::path& file)
        : m_shared(ks::PreferenceStore::testFile())
    {
        ks::PreferenceStore::useTestFile(QString::fromStdString(file.string()));
        ks::LocaleServices::clearDefaultLocale();
        ks::ServiceLocator::instance().reset();
    }
    ~PreferenceFileInUse() { ks::PreferenceStore::useTestFile(m_shared); }
    PreferenceFileInUse(const PreferenceFileInUse&) = delete;
    PreferenceFileInUse& operator=(const PreferenceFileInUse&) = delete;

private:
    QString m_shared;
};

class ApplicationEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::remove_all(downloads());
        std::filesystem::create_directories(downloads());
        ks::ServiceLocator::instance().reset();
        // The user chose English earlier.
        ks::KSPreferences::set(ks::KSLocaleModel::cookieName, "en_US");
        ks::SimpleRunnerTimings fast = ks::SimpleRunnerTimings::current();
        fast.ready = 50ms;
        fast.portClose = 50ms;
        ks::SimpleRunnerTimings::set(fast);
        m_previousDelay = ks::KSLoginDialogState::setRequestDelay(10ms);
    }

    void TearDown() override
    {
        ks::Microtasks::drain();
        ks::ServiceLocator::instance().reset();
        ks::SimpleRunnerTimings::reset();
        ks::KSLoginDialogState::setRequestDelay(m_previousDelay);
        qInstallMessageHandler(nullptr);
    }

    // Runs the program against the stand-in with `script` as its user, its root asking `localTools`
    // (the process's own where none is given). Answers the program's exit code.
    int run(Script& script, ks::SimpleRunnerLocalTools localTools = {})
    {
        if (!backEnd)
            backEnd = std::make_unique<TesselStubServer>(std::make_shared<TesselFixture>(fixture), replyDelay);
        std::vector<std::string> arguments{"korvel_shop_duplicates_report", "--rest",
                                           restUrl.empty() ? backEnd->url() : restUrl};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(arguments.size());

        script.start();
        // Never hangs the suite, whatever the program does.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            ADD_FAILURE() << "the program did not end";
            QCoreApplication::exit(1);
        });
        guard.start(120s);
        const int exitCode = runApplication(argc, argv.data(), localTools);
        EXPECT_TRUE(script.finished()) << "the program ended before its user did";
        return exitCode;
    }

    // Types the credentials into the login page and presses the login button.
    static void logIn(Script& script, const QString& user, const QString& password)
    {
        script.then(
            "the login page", [] { return named<QLineEdit>("Username") && named<QAbstractButton>("Login"); },
            [user, password] {
                auto* userName = named<QLineEdit>("Username");
                auto* passwordField = named<QLineEdit>("Password");
                ASSERT_NE(passwordField, nullptr);
                userName->setFocus();
                QTest::keyClicks(userName, user);
                passwordField->setFocus();
                QTest::keyClicks(passwordField, password);
                QTest::mouseClick(named<QAbstractButton>("Login"), Qt::LeftButton);
            });
    }

    // Presses Start once it takes input and waits for the end of the run, picturing it under way
    // after `busyFor` and once done.
    static void startAndFinishARun(Script& script, std::chrono::milliseconds busyFor = {})
    {
        script
            .then(
                "Start takes input", [] { return startButton() != nullptr; },
                [] { QTest::mouseClick(startButton(), Qt::LeftButton); })
            .then("the run under way", [] { return named("Progress") != nullptr; })
            .wait(busyFor, [] { grab("runner_busy"); })
            .then("the end of the run",
                  [] { return startButton() && !named("Progress") && !filesIn(downloads()).empty(); })
            .wait(300ms, [] { grab("runner_done"); });
    }

    // The one file in Downloads; none when there are none or several.
    static std::optional<std::filesystem::path> theReport()
    {
        const auto files = filesIn(downloads());
        EXPECT_EQ(files.size(), 1u) << "one report";
        return files.size() == 1 ? std::optional(files.front()) : std::nullopt;
    }

    static bool onRunnerPage() { return ks::currentRouteName() == "/runner" && named("Log"); }

    static QAbstractButton* startButton()
    {
        auto* start = named<QAbstractButton>("Start processing");
        return start && start->isEnabled() ? start : nullptr;
    }

    // One home for every test of the suite: the program works its folders out once per process.
    static TempHome& home()
    {
        static TempHome shared;
        return shared;
    }
    static std::filesystem::path downloads() { return home().downloads(); }

    Json fixture = goldenFixture();
    std::chrono::milliseconds replyDelay{0};
    // The back-end's address when it is not the stand-in's own (a front before it).
    std::string restUrl;
    std::unique_ptr<TesselStubServer> backEnd;
    CrashLines crashes;

private:
    std::chrono::milliseconds m_previousDelay{};
};

// A test run once in light and once in dark mode, its parameter, which is the user's stored choice
// when the program starts.
class EachModeEndToEnd : public ApplicationEndToEnd, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        ApplicationEndToEnd::SetUp();
        ks::KSPreferences::set(ks::KSDarkModeModel::kPreferenceKey, QString::fromUtf8(GetParam()));
    }

    // Whether the window shows in the test's mode.
    static bool inMode()
    {
        const auto model = ks::KSProvider<ks::KSDarkModeModel>::maybeOf(named("Dark mode"));
        return model && (model->mode() == ks::ThemeMode::dark) == (std::string(GetParam()) == "dark");
    }
};

} // namespace

TEST_F(ApplicationEndToEnd, LogsInRunsTheReportAndWritesItIntoDownloads)
{
    Script script;
    logIn(script, "anna", "secret");
    script.then("the runner page", onRunnerPage);
    startAndFinishARun(script);
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";

    const auto report = theReport();
    ASSERT_TRUE(report);
    EXPECT_TRUE(std::regex_match(report->filename().string(),
                                 std::regex(R"(Korvel_shop_report_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d-\d{3}(\d{3})?\.log)")))
        << *report;
    std::vector<std::string> lines;
    for (const std::string& line : readLines(*report))
        lines.push_back(withoutTime(line));
    EXPECT_EQ(lines, expectedReport(std::filesystem::path(*report).replace_extension("txt")));
}

// As every real installation is reached: over TLS, here through a front whose throw-away authority
// the program is told to trust.
TEST_F(ApplicationEndToEnd, OverTlsLogsInAndRunsAWholeReportOnOneKeptConnection)
{
    backEnd = std::make_unique<TesselStubServer>(std::make_shared<TesselFixture>(fixture));
    ks::testing::TlsTestFront front(backEnd->port());
    front.trustForEveryClient();
    restUrl = front.url();

    std::size_t handshakesBefore = 0;
    std::size_t requestsBefore = 0;
    Script script;
    logIn(script, "anna", "secret");
    script.then("the runner page", onRunnerPage, [&] {
        handshakesBefore = front.handshakes();
        requestsBefore = backEnd->requestCount();
    });
    startAndFinishARun(script);
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";

    const auto report = theReport();
    ASSERT_TRUE(report);
    std::vector<std::string> lines;
    for (const std::string& line : readLines(*report))
        lines.push_back(withoutTime(line));
    EXPECT_EQ(lines, expectedReport(std::filesystem::path(*report).replace_extension("txt")));
    // The API level and the login came over TLS too; the run's many requests shared one connection.
    EXPECT_GE(handshakesBefore, 2u);
    EXPECT_GT(backEnd->requestCount(), requestsBefore + 50);
    EXPECT_EQ(front.handshakes(), handshakesBefore + 1);
    EXPECT_EQ(front.failedHandshakes(), 0u);
}

TEST_F(ApplicationEndToEnd, TheKeyboardAloneLogsInAndRunsWithStartReadyAgainAfterTheRun)
{
    // A run that lasts: keys pressed while it is busy reach whatever holds the focus then.
    replyDelay = 20ms;
    Script script;
    script
        .then(
            "the login page in the active window",
            [] { return named<QLineEdit>("Username") && QApplication::activeWindow() == mainWindow(); },
            [] {
                EXPECT_EQ(QApplication::focusWidget(), named<QLineEdit>("Username"));
                typeKeys("anna");
                press(Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), named<QLineEdit>("Password"));
                typeKeys("secret");
                press(Qt::Key_Return);
            })
        .then(
            "the runner page", [] { return onRunnerPage() && startButton(); },
            [] {
                EXPECT_EQ(QApplication::focusWidget(), startButton());
                press(Qt::Key_Space);
            })
        .then(
            "the run under way", [] { return named("Progress") != nullptr; },
            [] {
                // Start hid: the focus went to what the run fills, not on to the next control.
                ASSERT_NE(QApplication::focusWidget(), nullptr);
                EXPECT_EQ(QApplication::focusWidget()->accessibleName(), "Log");
                // A second press, or a key repeat, opens nothing over the running report.
                press(Qt::Key_Return);
                press(Qt::Key_Space);
            })
        .wait(100ms, [] { EXPECT_EQ(aboutDialog(), nullptr) << "the about box opened during the run"; })
        .then(
            "the end of the run", [] { return startButton() && !named("Progress") && !filesIn(downloads()).empty(); },
            // Ready for the next run from the keyboard.
            [] { EXPECT_EQ(QApplication::focusWidget(), startButton()); });
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
}

TEST_F(ApplicationEndToEnd, TheFeedbackOverlayHoldsTheKeyboardUntilEscapeGivesItBack)
{
    const auto overlay = [] { return mainWindow()->findChild<ks::SimpleRunnerApp*>()->feedbackOverlay(); };
    const auto inOverlayPanel = [overlay] {
        const QWidget* focus = QApplication::focusWidget();
        return focus && overlay()->isAncestorOf(focus) && !overlay()->child()->isAncestorOf(focus);
    };
    auto runSeen = std::make_shared<bool>(false);
    Script script;
    logIn(script, "anna", "secret");
    script
        .then(
            "Start with the focus", [] { return onRunnerPage() && startButton() && startButton()->hasFocus(); },
            [] {
                // To the feedback button and open it, as a keyboard user does.
                for (int tabs = 0; tabs < 40 && !named<QAbstractButton>("Feedback")->hasFocus(); ++tabs)
                    press(Qt::Key_Tab);
                ASSERT_TRUE(named<QAbstractButton>("Feedback")->hasFocus());
                press(Qt::Key_Space);
            })
        .then(
            "the feedback overlay", [overlay] { return overlay()->isOpen(); },
            [inOverlayPanel, runSeen] {
                EXPECT_TRUE(inOverlayPanel()) << "the focus moves into the overlay";
                for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
                    for (int i = 0; i < 25; ++i) {
                        press(key);
                        ASSERT_TRUE(inOverlayPanel()) << "the focus left the overlay after " << i + 1 << " presses";
                    }
                }
                // Keys and a click meant for Start, hidden under the overlay, start nothing.
                auto* start = named<QAbstractButton>("Start processing");
                ASSERT_NE(start, nullptr);
                for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
                    QTest::keyClick(start, key);
                    EXPECT_FALSE(start->isDown());
                }
                QTest::mouseClick(mainWindow()->windowHandle(), Qt::LeftButton, {},
                                  start->mapTo(mainWindow(), start->rect().center()));
                *runSeen = *runSeen || named("Progress") != nullptr;
            })
        .wait(300ms,
              [overlay, runSeen] {
                  *runSeen = *runSeen || named("Progress") != nullptr;
                  ASSERT_TRUE(overlay()->isOpen());
                  press(Qt::Key_Escape);
                  EXPECT_FALSE(overlay()->isOpen());
                  EXPECT_EQ(QApplication::focusWidget(), named<QAbstractButton>("Feedback"))
                      << "the focus is back where it was";
              })
        .wait(300ms, [runSeen] { *runSeen = *runSeen || named("Progress") != nullptr; });
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
    EXPECT_FALSE(*runSeen) << "a run started behind the overlay";
    EXPECT_TRUE(filesIn(downloads()).empty()) << "no run, no report";
}

// The back-end's API level is asked while the window is built, and the window shows only once the
// answer is in: with a back-end that answers after 1.2 s, the window is shown no earlier. The brew
// notice comes a second after the window shows, not a second after the window was built (which
// would put it on the screen at once).
TEST_F(ApplicationEndToEnd, TheWindowShowsOnlyOnceTheBackEndHasGivenItsApiLevelAndTheBrewNoticeASecondLater)
{
    replyDelay = 1200ms;
    ks::testing::TempDir tools;
    {
        std::ofstream(tools.path() / "brew") << "#!/bin/sh\nprintf 'git\\nqt\\n'\n";
        std::filesystem::permissions(tools.path() / "brew", std::filesystem::perms::owner_all);
    }
    ks::BrewService brew({tools.path().string()});
    struct ShownAt : QObject
    {
        QElapsedTimer since;
        std::optional<qint64> ms;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && !ms && qobject_cast<ks::SimpleRunnerWindow*>(watched))
                ms = since.elapsed();
            return false;
        }
    } shown;
    shown.since.start();
    qApp->installEventFilter(&shown);
    std::optional<qint64> noticeAt;
    Script script;
    script.then(
        "the brew notice",
        [&] {
            return showsText("Please consider updating your brew dependencies in a terminal with the "
                             "`brew upgrade` command...");
        },
        [&] { noticeAt = shown.since.elapsed(); });
    run(script, {&brew, nullptr});
    qApp->removeEventFilter(&shown);
    ASSERT_TRUE(shown.ms);
    EXPECT_GE(*shown.ms, 1200) << "shown before the back-end's API level came";
    EXPECT_GE(backEnd->requestCount(), 1u);
    ASSERT_TRUE(noticeAt);
    // A one-second timer may fire a few per cent early.
    EXPECT_GE(*noticeAt - *shown.ms, 900) << "the notice did not wait a second after the window showed";
}

TEST_F(ApplicationEndToEnd, AWrongPasswordShowsTheNoticeAndKeepsTheLoginPage)
{
    Script script;
    logIn(script, "anna", "wrong");
    script
        .then(
            "the failure notice", [] { return showsText("Supply valid credentials..."); },
            [] {
                EXPECT_EQ(ks::currentRouteName(), "/sample");
                // A second try on the same page goes through.
                named<QLineEdit>("Password")->clear();
                QTest::keyClicks(named<QLineEdit>("Password"), "secret");
                QTest::mouseClick(named<QAbstractButton>("Login"), Qt::LeftButton);
            })
        .then("the runner page after the second try", onRunnerPage);
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
}

TEST_F(ApplicationEndToEnd, ALogoutReturnsToTheLoginPageWithTheFormCleared)
{
    static const QString kNoticeBeforeLogout = QStringLiteral("A notice shown before the logout");
    const auto listeners = [] { return ks::ServiceLocator::instance().get<ks::LocalEventBus>()->listenerCount(); };
    // Listeners on the login page after each logout; pages that go take their subscriptions along.
    std::vector<std::size_t> loginPageListeners;
    Script script;
    logIn(script, "anna", "secret");
    for (int logout = 0; logout < 2; ++logout) {
        auto runnerPage = std::make_shared<QPointer<QWidget>>();
        script
            .then(
                "the runner page", [] { return onRunnerPage() && startButton(); },
                [runnerPage] {
                    *runnerPage = ks::navigatorKey->currentWidget();
                    EXPECT_FALSE(ks::read<korvel::MyFormParametersProvider>(*runnerPage)->isEmpty());
                    ks::KSScaffold::showNotice(*runnerPage, kNoticeBeforeLogout, std::nullopt, 60s);
                    ks::ServiceLocator::instance().get<ks::LocalEventBus>()->fire(ks::UserLoggedOutEvent());
                })
            .then(
                "the login page again",
                [runnerPage] {
                    return runnerPage->isNull() && ks::currentRouteName() == "/sample" && named<QLineEdit>("Username");
                },
                [&] {
                    QWidget* const field = named<QLineEdit>("Username");
                    EXPECT_EQ(named<QLineEdit>("Username")->text(), "") << "a fresh login form";
                    EXPECT_TRUE(ks::read<korvel::MyFormParametersProvider>(field)->isEmpty())
                        << "the form's parameters are cleared";
                    for (const QLabel* label : field->window()->findChildren<QLabel*>())
                        EXPECT_FALSE(label->isVisible() && label->text() == kNoticeBeforeLogout)
                            << "the notice shown before the logout is gone";
                    loginPageListeners.push_back(listeners());
                });
        logIn(script, "anna", "secret");
    }
    script.then("the runner page after the last login", [] { return onRunnerPage() && startButton(); });
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
    ASSERT_EQ(loginPageListeners.size(), 2u);
    EXPECT_EQ(loginPageListeners[1], loginPageListeners[0]) << "no subscription is left behind";
    EXPECT_TRUE(filesIn(downloads()).empty()) << "no run, no report";
}

// A file where the Downloads folder should be: the runner page says why no run can start, in the
// log and as a notice, in the window's language, at once and at every Start; Start stays usable, and
// once the file is gone it runs and writes the report. Every later Start finds the folder again: one
// removed after a report is made anew for the next, and one replaced by a link that leads nowhere is
// told as that before anything reaches the back-end, until the link leads to a folder.
TEST_F(ApplicationEndToEnd, ADownloadsFolderThatCannotBeMadeIsToldAndStartRunsOnceItCan)
{
    std::filesystem::remove_all(downloads());
    std::ofstream(downloads()) << "a file where the folder should be";
    // The program works the folder out anew, as at its first start in this home.
    ks::Paths::forget();
    const QString folder = QString::fromStdString(downloads().string());
    const QString english = "The Downloads folder " + folder + " cannot be made: it is a file, not a folder.";
    const QString dutch = "De map Downloads " + folder + " kan niet worden gemaakt: het is een bestand, geen map.";
    const auto told = [](std::vector<QString> lines) {
        return [lines] { return errorLines() == lines && showsText(lines.back()) && startTakingInput(); };
    };
    const auto pressStart = [] { QTest::mouseClick(startTakingInput(), Qt::LeftButton); };
    ks::testing::ScreenReaderEvents heard;

    Script script;
    logIn(script, "anna", "secret");
    script
        .then(
            "told on the runner page", [told, english] { return onRunnerPage() && told({english})(); }, pressStart)
        .then("told again at Start", told({english, english}),
              [] { ks::read<ks::KSLocaleModel>(named("Log"))->setLocale("nl_NL"); })
        .then(
            "Start in Dutch", [] { return named<QAbstractButton>("Start verwerking") != nullptr; }, pressStart)
        .then("told in Dutch", told({english, english, dutch}), [pressStart] {
            std::filesystem::remove(downloads());
            pressStart();
        });
    // A run that ended and wrote its one report, a whole one (to its closing line, in either
    // language), into a Downloads folder.
    const auto reportWritten = [] {
        if (!startTakingInput() || named("Progress") || !std::filesystem::is_directory(downloads()))
            return false;
        const auto files = filesIn(downloads());
        const auto lines = files.size() == 1 ? readLines(files.front()) : std::vector<std::string>{};
        return !lines.empty()
            && (lines.back().ends_with("  Completed with errors") || lines.back().ends_with("  Voltooid met fouten"));
    };

    ks::testing::TempDir elsewhere;
    const std::filesystem::path unplugged = elsewhere.path() / "Unplugged";
    const QString target = QString::fromStdString(unplugged.string());
    const QString englishLink
        = "The Downloads folder " + folder + " cannot be made: it is a link to " + target + ", which does not exist.";
    const QString dutchLink = "De map Downloads " + folder + " kan niet worden gemaakt: het is een koppeling naar "
        + target + ", maar dat bestaat niet.";
    // The last error line of the log and the notice say `text`, and Start takes input again.
    const auto toldLast = [](QString text) {
        return [text] {
            const auto lines = errorLines();
            return !lines.empty() && lines.back() == text && showsText(text) && startTakingInput();
        };
    };
    std::size_t requestsBefore = 0;
    const auto pressStartCounting = [&, pressStart] {
        requestsBefore = backEnd->requestCount();
        pressStart();
    };
    const auto noRequestSince = [&] {
        EXPECT_EQ(backEnd->requestCount(), requestsBefore) << "no request for a Start that cannot run";
        EXPECT_EQ(named("Progress"), nullptr) << "no run";
    };
    script
        .then("the first report", reportWritten,
              [pressStart] {
                  // The user clears the folder away after the first report.
                  std::filesystem::remove_all(downloads());
                  pressStart();
              })
        .then("the report in the Downloads folder made again", reportWritten,
              [pressStartCounting, unplugged] {
                  std::filesystem::remove_all(downloads());
                  std::filesystem::create_directory_symlink(unplugged, downloads());
                  pressStartCounting();
              })
        .then("a link to nowhere told in Dutch", toldLast(dutchLink))
        .wait(300ms,
              [noRequestSince] {
                  noRequestSince();
                  ks::read<ks::KSLocaleModel>(startTakingInput())->setLocale("en_US");
              })
        .then(
            "Start in English", [] { return named<QAbstractButton>("Start processing") != nullptr; },
            pressStartCounting)
        .then("a link to nowhere told in English", toldLast(englishLink))
        .wait(300ms,
              [noRequestSince, pressStart, unplugged] {
                  noRequestSince();
                  // The drive is back: the link leads to a folder again.
                  std::filesystem::create_directory(unplugged);
                  pressStart();
              })
        .then("the report through the link", reportWritten);
    run(script);
    EXPECT_EQ(crashes.text(), "") << "a folder that cannot be made is no error of the program's own";
    for (const QString& told : {english, dutch, englishLink, dutchLink})
        EXPECT_TRUE(heard.announced(told)) << told.toStdString();

    ASSERT_TRUE(std::filesystem::is_symlink(downloads()));
    EXPECT_EQ(filesIn(unplugged).size(), 1u) << "the report lies where the link leads";
    const auto report = theReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->extension(), ".log");
    EXPECT_FALSE(readLines(*report).empty());
}

// A Downloads folder that is there but takes no file (a read-only disk; for a user, a folder without
// write permission): the runner page says so when it shows and at every Start, in the log and as a
// notice, in the window's language, and no request of a run reaches the back-end; once the folder
// takes files again, Start runs and writes the report, and the trial left nothing behind.
TEST_F(ApplicationEndToEnd, ADownloadsFolderThatTakesNoFileIsToldBeforeAnyRequestAndStartRunsOnceItCan)
{
    auto unwritable = std::make_unique<ks::testing::UnwritableFolder>(downloads());
    if (unwritable->unavailable())
        GTEST_SKIP() << *unwritable->unavailable();
    const bool readOnly = unwritable->error() == EROFS;
    const QString folder = QString::fromStdString(downloads().string());
    const QString english = "The Downloads folder " + folder
        + " cannot be written to: " + (readOnly ? "Read-only file system" : "Permission denied") + ".";
    const QString dutch = "In de map Downloads " + folder
        + " kan niet worden geschreven: " + (readOnly ? "Alleen-lezen bestandssysteem" : "Toegang geweigerd") + ".";
    const auto told = [](std::vector<QString> lines) {
        return [lines] { return errorLines() == lines && showsText(lines.back()) && startTakingInput(); };
    };
    std::size_t requestsBefore = 0;
    const auto pressStart = [&] {
        requestsBefore = backEnd->requestCount();
        QTest::mouseClick(startTakingInput(), Qt::LeftButton);
    };
    const auto noRequestSince = [&] {
        EXPECT_EQ(backEnd->requestCount(), requestsBefore) << "no request for a Start that cannot run";
        EXPECT_EQ(named("Progress"), nullptr) << "no run";
    };
    ks::testing::ScreenReaderEvents heard;

    Script script;
    logIn(script, "anna", "secret");
    script
        .then(
            "told on the runner page", [told, english] { return onRunnerPage() && told({english})(); }, pressStart)
        .then("told again at Start", told({english, english}))
        .wait(300ms,
              [noRequestSince] {
                  noRequestSince();
                  ks::read<ks::KSLocaleModel>(startTakingInput())->setLocale("nl_NL");
              })
        .then(
            "Start in Dutch", [] { return named<QAbstractButton>("Start verwerking") != nullptr; }, pressStart)
        .then("told in Dutch", told({english, english, dutch}))
        .wait(300ms,
              [noRequestSince, pressStart, &unwritable] {
                  noRequestSince();
                  // The disk is writable again.
                  unwritable.reset();
                  pressStart();
              })
        .then("the report written", [] {
            if (!startTakingInput() || named("Progress"))
                return false;
            const auto files = filesIn(downloads());
            const auto lines = files.size() == 1 ? readLines(files.front()) : std::vector<std::string>{};
            return !lines.empty() && lines.back().ends_with("  Voltooid met fouten");
        });
    run(script);
    EXPECT_EQ(crashes.text(), "") << "a folder that takes no file is no error of the program's own";
    for (const QString& said : {english, dutch})
        EXPECT_TRUE(heard.announced(said)) << said.toStdString();
    const auto report = theReport();
    ASSERT_TRUE(report) << "nothing but the report in the folder";
    EXPECT_EQ(report->extension(), ".log");
}

TEST_F(ApplicationEndToEnd, TheFirstChoiceOfAFreshHomeIsStoredInTheUsersPreferences)
{
    // The user's own store, not the test run's file: the first toggle in a fresh home once failed
    // although the value was written.
    const QString testFile = ks::PreferenceStore::testFile();
    ks::PreferenceStore::useTestFile(QString());
    const std::shared_ptr<void> restore(nullptr, [testFile](void*) { ks::PreferenceStore::useTestFile(testFile); });
    Script script;
    script.then(
        "the login page", [] { return darkModeToggle() && ks::currentRouteName() == "/sample"; },
        [] { QTest::mouseClick(darkModeToggle(), Qt::LeftButton); });
    script.wait(200ms);
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
    EXPECT_EQ(QSettings().value("theme.mode").toString(), "dark");
    EXPECT_TRUE(QSettings().fileName().startsWith(QString::fromStdString(home().path().string())))
        << QSettings().fileName().toStdString();
}

// The user's own store, not the test run's file, written by another tool (CRLF, a comment, spaces
// around "="): the stored mode applies at start, and the toggle changes its value and nothing else.
TEST_F(ApplicationEndToEnd, TheUsersOwnPreferenceFileKeepsItsOtherBytesAndStoresTheChoice)
{
    const QString testFile = ks::PreferenceStore::testFile();
    ks::PreferenceStore::useTestFile(QString());
    // The names the program gives its store, before its first start in this process; the run
    // confirms them below.
    QCoreApplication::setOrganizationName("Kestrane");
    QCoreApplication::setApplicationName("korvel_shop_duplicates_report");
    const std::filesystem::path file = QSettings().fileName().toStdString();
    ASSERT_TRUE(file.string().starts_with(home().path().string())) << file;
    std::filesystem::create_directories(file.parent_path());
    ks::testing::writeBytes(file, "[General]\r\n; set by the desktop's tool\r\ntheme.mode = dark\r\n");
    // The next test finds a fresh home again.
    const std::shared_ptr<void> restore(nullptr, [testFile, file](void*) {
        std::filesystem::remove(file);
        ks::PreferenceStore::useTestFile(testFile);
    });
    std::optional<ks::ThemeMode> atStart;
    std::optional<ks::ThemeMode> afterToggle;
    Script script;
    script
        .then(
            "the login page", [] { return darkModeToggle() && ks::currentRouteName() == "/sample"; },
            [&] {
                atStart = windowMode();
                QTest::mouseClick(darkModeToggle(), Qt::LeftButton);
            })
        .then("the toggle stored", preferencesWritten, [&] { afterToggle = windowMode(); });
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(QSettings().fileName().toStdString(), file.string()) << "the program's own store";
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
    EXPECT_EQ(atStart, ks::ThemeMode::dark);
    EXPECT_EQ(afterToggle, ks::ThemeMode::light);
    EXPECT_EQ(ks::testing::readBytes(file), "[General]\r\n; set by the desktop's tool\r\ntheme.mode = light\r\n");
}

// A toggle pressed the moment before the window closes is in the file once the program has ended,
// though its write, which the window does not wait for, takes a while in a large file.
TEST_F(ApplicationEndToEnd, AToggleJustBeforeTheCloseIsStoredByTheTimeTheProgramEnds)
{
    ks::testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "preferences.ini";
    const std::string note = "note=" + std::string(20 << 20, 'x') + "\n";
    ks::testing::writeBytes(file, "[General]\ntheme.mode=light\nuserlocale=en_US\n" + note);
    const PreferenceFileInUse preferences(file);
    Script script;
    script.then(
        "the login page", [] { return darkModeToggle() && ks::currentRouteName() == "/sample"; },
        [] {
            QTest::mouseClick(darkModeToggle(), Qt::LeftButton);
            mainWindow()->close();
        });
    EXPECT_EQ(run(script), 0);
    EXPECT_TRUE(ks::testing::readBytes(file) == "[General]\ntheme.mode=dark\nuserlocale=en_US\n" + note);
}

// A stored mode stored again at start into a file that cannot take it, before the window shows
// (it shows once the back-end has answered): the mode applies for the session, and the window says
// so once it shows.
TEST_F(ApplicationEndToEnd, AModeThatCannotBeStoredAgainAtStartIsToldOnceTheWindowShows)
{
    replyDelay = 500ms;
    ks::testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "preferences.ini";
    const std::string text = "[General]\ntheme.mode=system\nuserlocale=en_US\n[Broken\n";
    ks::testing::writeBytes(file, text);
    const PreferenceFileInUse preferences(file);
    std::optional<ks::ThemeMode> atStart;
    std::pair<QString, int> notice;
    Script script;
    script.then(
        "the login page", [] { return darkModeToggle() && ks::currentRouteName() == "/sample"; },
        [&] {
            atStart = windowMode();
            notice = noticeAndWaiting();
        });
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(atStart, ks::ThemeMode::dark);
    EXPECT_EQ(notice.first,
              "Your choice holds until the program closes: it could not be saved in \""
                  + QString::fromStdString(file.string())
                  + "\": it holds lines that cannot be read, so it is left as it is.");
    EXPECT_EQ(notice.second, 0);
    EXPECT_TRUE(ks::testing::readBytes(file) == text) << "the file changed";
}

// Whatever the user's preference file holds, the real start-up brings the window up: with the
// defaults where a value cannot be read, with no error of the program's own, and with the user's
// choices holding for the session where they cannot be stored, which is logged once.
TEST_F(ApplicationEndToEnd, APreferenceFileThatCannotBeUsedLeavesTheDefaultsAndNoError)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        // Whether the store can be read as a whole, and the choice stored in it (not in a file whose
        // other lines a write would change).
        bool readable;
        bool writable;
        // Lines of the dark-mode model's log: a stored mode it could not use.
        std::size_t unusedMode;
    };
    const auto withText = [](std::string text) {
        return [text](const std::filesystem::path& file) { ks::testing::writeBytes(file, text); };
    };
    const Case cases[] = {
        {"none", [](const std::filesystem::path&) {}, true, true, 0},
        {"unknown value", withText("[General]\ntheme.mode=bogus\n"), true, true, 1},
        {"wrong type", withText("[General]\ntheme.mode=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nuserlocale=dark, light\n"),
         true, true, 1},
        {"garbage", withText(std::string("\0\xff\xfe[[[=\n====\n[General\ntheme.mode\n\x01\x02", 30)), false, false, 0},
        {"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }, false, false,
         0},
        {"unreadable",
         [](const std::filesystem::path& file) {
             std::ofstream(file) << "[General]\ntheme.mode=dark\n";
             std::filesystem::permissions(file, std::filesystem::perms::none);
         },
         false, false, 0},
        // Left as it is for a user, as Qt would; the administrator may write it, and it stays
        // read-only.
        {"read-only",
         [](const std::filesystem::path& file) {
             std::ofstream(file) << "[Window]\nwidth=1280\n";
             std::filesystem::permissions(file, std::filesystem::perms::owner_read);
         },
         true, geteuid() == 0, 0},
    };
    std::optional<QString> defaultLocale;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "unreadable" && geteuid() == 0) {
            std::cout << "The row \"unreadable\" is left out: root reads a file without read permission.\n";
            continue;
        }
        ks::testing::TempDir dir;
        const std::filesystem::path file = dir.path() / "preferences.ini";
        c.make(file);
        const auto permissions = std::filesystem::status(file).permissions();
        const PreferenceFileInUse preferences(file);
        const CrashLines rowCrashes;
        ks::testing::LogCapture log;

        std::optional<ks::ThemeMode> atStart;
        std::optional<ks::ThemeMode> afterToggle;
        QString locale;
        std::pair<QString, int> notice;
        Script script;
        script
            .then(
                "the login page", [&] { return darkModeToggle() && ks::currentRouteName() == "/sample"; },
                [&] {
                    atStart = windowMode();
                    locale = ks::LocaleServices::currentLocale();
                    QTest::mouseClick(darkModeToggle(), Qt::LeftButton);
                })
            .then("the toggle stored or not", preferencesWritten,
                  [&] {
                      afterToggle = windowMode();
                      // Once more: a choice that cannot be stored is told once, however often it is made.
                      QTest::mouseClick(darkModeToggle(), Qt::LeftButton);
                  })
            .then("the toggle stored or not", preferencesWritten)
            .wait(100ms, [&] { notice = noticeAndWaiting(); });
        EXPECT_EQ(run(script), 0);

        EXPECT_EQ(rowCrashes.text(), "") << "no error of the program's own";
        EXPECT_EQ(atStart, ks::ThemeMode::light) << "the default mode";
        EXPECT_EQ(afterToggle, ks::ThemeMode::dark) << "the toggle works whatever the file";
        if (!defaultLocale)
            defaultLocale = locale;
        EXPECT_EQ(locale, *defaultLocale) << "the default language";
        EXPECT_EQ(ks::PreferenceStore::value("theme.mode"),
                  c.writable ? std::optional<QVariant>(QStringLiteral("light")) : std::nullopt);
        const auto stored = log.lines("Preferences");
        const auto linesWith = [&stored](const char* text) {
            return std::count_if(stored.begin(), stored.end(),
                                 [text](const std::string& line) { return line.find(text) != std::string::npos; });
        };
        EXPECT_EQ(linesWith("are not used"), c.readable ? 0 : 1) << ::testing::PrintToString(stored);
        EXPECT_EQ(linesWith("the choice holds"), c.writable ? 0 : 1) << ::testing::PrintToString(stored);
        EXPECT_EQ(log.lines("KSDarkModeModel").size(), c.unusedMode)
            << ::testing::PrintToString(log.lines("KSDarkModeModel"));
        // The window says it once, in its language.
        const QString told = locale == "nl_NL"
            ? "Uw keuze geldt tot het programma sluit: deze kon niet worden opgeslagen in \""
            : "Your choice holds until the program closes: it could not be saved in \"";
        EXPECT_EQ(notice.first.startsWith(told + QString::fromStdString(file.string()) + "\": "), !c.writable)
            << notice.first.toStdString();
        EXPECT_EQ(notice.second, 0) << "one notice";
        // Kept; a new store is the user's alone.
        EXPECT_EQ(std::filesystem::status(file).permissions(),
                  std::filesystem::exists(file) && permissions == std::filesystem::perms::unknown
                      ? std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                      : permissions);
    }
}

// Start-up applies the stored mode by toggling to it, which stores it again, and the user's toggle
// and language choice store theirs. Each write changes its own value in the preference file, in
// whatever file the user keeps: every other byte stays. A damaged file keeps its every byte, the
// choices hold for the session, and the window says so once, in its language.
TEST_F(ApplicationEndToEnd, StartToggleAndLanguageChoiceChangeTheirOwnValuesOfThePreferenceFile)
{
    struct Case
    {
        const char* name;
        std::string text;
        ks::ThemeMode mode;
        // The file after the start, the toggle and the language choice; none for a file that must
        // keep its text throughout.
        std::optional<std::array<std::string, 3>> written;
        // The start of the notice that says why, then the same in the other language.
        std::pair<const char*, const char*> notice{};
    };
    const auto binary = [](const char* text, std::size_t size) { return std::string(text, size); };
    static constexpr char kBinaryPrefix[] = "\0\xff\xfe\x01garbage\n[General]\ntheme.mode=dark\nuserlocale=nl_NL\n";
    static constexpr char kTrailingGarbage[] = "[General]\ntheme.mode=dark\nuserlocale=en_US\n\x01\x02\xff garbage";
    const std::string note = "note=" + std::string(50 << 20, 'x') + "\n";
    const char* damagedInEnglish = "\": it holds lines that cannot be read, so it is left as it is.";
    const char* damagedInDutch = "\": het bevat regels die niet te lezen zijn en blijft daarom zoals het is.";
    const Case cases[] = {
        {"system", "[General]\ntheme.mode=system\nuserlocale=en_US\n", ks::ThemeMode::dark,
         std::array<std::string, 3>{"[General]\ntheme.mode=dark\nuserlocale=en_US\n",
                                    "[General]\ntheme.mode=light\nuserlocale=en_US\n",
                                    "[General]\ntheme.mode=light\nuserlocale=nl_NL\n"}},
        // The mode it stores already writes nothing; the line keeps its spacing.
        {"typed by hand", "[General]\ntheme.mode = dark\nuserlocale = nl_NL\n", ks::ThemeMode::dark,
         std::array<std::string, 3>{"[General]\ntheme.mode = dark\nuserlocale = nl_NL\n",
                                    "[General]\ntheme.mode = light\nuserlocale = nl_NL\n",
                                    "[General]\ntheme.mode = light\nuserlocale = en_US\n"}},
        {"CRLF, a comment, out of order", "[General]\r\nuserlocale=en_US\r\n; night shift\r\ntheme.mode=dark\r\n",
         ks::ThemeMode::dark,
         std::array<std::string, 3>{"[General]\r\nuserlocale=en_US\r\n; night shift\r\ntheme.mode=dark\r\n",
                                    "[General]\r\nuserlocale=en_US\r\n; night shift\r\ntheme.mode=light\r\n",
                                    "[General]\r\nuserlocale=nl_NL\r\n; night shift\r\ntheme.mode=light\r\n"}},
        {"a byte-order mark, [General] twice",
         "\xef\xbb\xbf[General]\ntheme.mode=system\n\n[Window]\nwidth=1280\n\n[General]\nuserlocale=en_US\n",
         ks::ThemeMode::dark,
         std::array<std::string, 3>{
             "\xef\xbb\xbf[General]\ntheme.mode=dark\n\n[Window]\nwidth=1280\n\n[General]\nuserlocale=en_US\n",
             "\xef\xbb\xbf[General]\ntheme.mode=light\n\n[Window]\nwidth=1280\n\n[General]\nuserlocale=en_US\n",
             "\xef\xbb\xbf[General]\ntheme.mode=light\n\n[Window]\nwidth=1280\n\n[General]\nuserlocale=nl_NL\n"}},
        {"a 50 MB line", "[General]\ntheme.mode=system\nuserlocale=en_US\n" + note, ks::ThemeMode::dark,
         std::array<std::string, 3>{"[General]\ntheme.mode=dark\nuserlocale=en_US\n" + note,
                                    "[General]\ntheme.mode=light\nuserlocale=en_US\n" + note,
                                    "[General]\ntheme.mode=light\nuserlocale=nl_NL\n" + note}},
        {"a broken group line",
         "[General]\ntheme.mode=dark\nuserlocale=en_US\n[Broken\nkey=value\n",
         ks::ThemeMode::dark,
         std::nullopt,
         {damagedInEnglish, damagedInDutch}},
        {"a binary prefix",
         binary(kBinaryPrefix, sizeof kBinaryPrefix - 1),
         ks::ThemeMode::dark,
         std::nullopt,
         {damagedInDutch, damagedInEnglish}},
        {"trailing garbage",
         binary(kTrailingGarbage, sizeof kTrailingGarbage - 1),
         ks::ThemeMode::dark,
         std::nullopt,
         {damagedInEnglish, damagedInDutch}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ks::testing::TempDir dir;
        const std::filesystem::path file = dir.path() / "preferences.ini";
        ks::testing::writeBytes(file, c.text);
        const auto bytes = [&file] { return ks::testing::readBytes(file); };
        const PreferenceFileInUse preferences(file);
        const CrashLines rowCrashes;
        ks::testing::LogCapture log;

        std::optional<ks::ThemeMode> atStart;
        std::optional<ks::ThemeMode> afterToggle;
        QString locale;
        QString pickedLocale;
        std::array<std::string, 3> seen;
        std::array<std::pair<QString, int>, 2> notices;
        Script script;
        script
            .then(
                "the login page, the stored mode stored",
                [&] { return darkModeToggle() && ks::currentRouteName() == "/sample" && preferencesWritten(); },
                [&] {
                    atStart = windowMode();
                    locale = ks::LocaleServices::currentLocale();
                    seen[0] = bytes();
                    QTest::mouseClick(darkModeToggle(), Qt::LeftButton);
                })
            .then("the toggle stored or not", preferencesWritten)
            .wait(100ms,
                  [&] {
                      afterToggle = windowMode();
                      seen[1] = bytes();
                      notices[0] = noticeAndWaiting();
                      // The other language, by the keyboard: Dutch comes first in the box.
                      auto* languages = mainWindow()->findChild<ks::KSLocalePicker*>()->findChild<QComboBox*>();
                      languages->setFocus();
                      QTest::keyClick(languages, locale == "nl_NL" ? Qt::Key_Down : Qt::Key_Up);
                  })
            .wait(200ms, [&] {
                pickedLocale = ks::LocaleServices::currentLocale();
                seen[2] = bytes();
                notices[1] = noticeAndWaiting();
            });
        EXPECT_EQ(run(script), 0);

        EXPECT_EQ(rowCrashes.text(), "") << "no error of the program's own";
        EXPECT_EQ(atStart, c.mode) << "the stored mode applied";
        EXPECT_EQ(afterToggle, ks::ThemeMode::light) << "the toggle holds";
        EXPECT_EQ(locale, c.text.find("nl_NL") != std::string::npos ? "nl_NL" : "en_US")
            << "the stored language applied";
        EXPECT_EQ(pickedLocale, locale == "nl_NL" ? "en_US" : "nl_NL") << "the language choice holds";
        const auto stored = log.lines("Preferences");
        const auto told = std::count_if(stored.begin(), stored.end(), [](const std::string& line) {
            return line.find("the choice holds") != std::string::npos;
        });
        if (c.written) {
            EXPECT_TRUE(seen == *c.written) << "the file: " << seen[0].substr(0, 100) << " / " << seen[1].substr(0, 100)
                                            << " / " << seen[2].substr(0, 100);
            EXPECT_EQ(ks::PreferenceStore::value("theme.mode"), std::optional<QVariant>(QStringLiteral("light")));
            EXPECT_EQ(told, 0) << ::testing::PrintToString(stored);
            for (const auto& notice : notices)
                EXPECT_EQ(notice, (std::pair<QString, int>{})) << "no notice";
            continue;
        }
        for (const std::string& text : seen)
            EXPECT_TRUE(text == c.text) << "the file changed";
        EXPECT_TRUE(bytes() == c.text) << "the file changed";
        EXPECT_EQ(ks::PreferenceStore::value("theme.mode"), std::optional<QVariant>(QStringLiteral("dark")));
        EXPECT_EQ(told, 1) << ::testing::PrintToString(stored);
        // Once, in the window's language, which it follows.
        const QString path = QString::fromStdString(file.string());
        const auto expected = [&path](const char* language, const char* reason) {
            return QString::fromUtf8(language) + path + QString::fromUtf8(reason);
        };
        const bool dutchFirst = locale == "nl_NL";
        const char* inEnglish = "Your choice holds until the program closes: it could not be saved in \"";
        const char* inDutch = "Uw keuze geldt tot het programma sluit: deze kon niet worden opgeslagen in \"";
        EXPECT_EQ(notices[0].first, expected(dutchFirst ? inDutch : inEnglish, c.notice.first));
        EXPECT_EQ(notices[1].first, expected(dutchFirst ? inEnglish : inDutch, c.notice.second));
        EXPECT_EQ(notices[0].second + notices[1].second, 0) << "one notice";
    }
}

TEST_F(ApplicationEndToEnd, ClosingTheWindowDuringARunEndsTheProgramAtOnceWithoutAReport)
{
    // A back-end that answers slowly, and one whose every reply takes far longer than the close
    // may: the request in flight is abandoned and no other one starts.
    for (const std::chrono::milliseconds delay : {150ms, 10'000ms}) {
        SCOPED_TRACE("replies after " + std::to_string(delay.count()) + " ms");
        std::filesystem::remove_all(downloads());
        std::filesystem::create_directories(downloads());
        backEnd = std::make_unique<TesselStubServer>(std::make_shared<TesselFixture>(fixture));
        QElapsedTimer sinceClose;
        std::size_t requestsAtStart = 0;
        std::size_t requestsAtClose = 0;
        std::size_t requestsWhileClosed = 0;
        Script script;
        logIn(script, "anna", "secret");
        script
            .then(
                "Start", [] { return onRunnerPage() && startButton(); },
                [&] {
                    backEnd->setDelay(delay);
                    requestsAtStart = backEnd->requestCount();
                    QTest::mouseClick(startButton(), Qt::LeftButton);
                })
            .then("the run under way", [] { return named("Progress") != nullptr; })
            .wait(500ms, [&] {
                mainWindow()->close();
                requestsAtClose = backEnd->requestCount();
                // The window, its root and the worker still live, and the event loop is held: the
                // close alone must keep the back-end from hearing more, not the teardown after it.
                std::this_thread::sleep_for(600ms);
                requestsWhileClosed = backEnd->requestCount();
                sinceClose.start();
            });
        EXPECT_EQ(run(script), 0);
        EXPECT_LT(sinceClose.elapsed(), 1000) << "runApplication returned within 1 s of the close";
        EXPECT_GT(requestsAtClose, requestsAtStart) << "the run had a request under way";
        EXPECT_EQ(requestsWhileClosed, requestsAtClose) << "no request after the close while the program still ran";
        QTest::qWait(600);
        EXPECT_EQ(backEnd->requestCount(), requestsAtClose) << "no request after the close";
        EXPECT_TRUE(filesIn(downloads()).empty()) << "no report of an unfinished run";
        ks::ServiceLocator::instance().reset();
    }
}

TEST_F(ApplicationEndToEnd, TheDemoShopRunsToAReportWithEveryKindOfFinding)
{
    fixture = TesselFixture::readDocument(KORVEL_DEMO_FIXTURE);
    // Pictures for the README want a run that lasts long enough to be seen under way.
    const bool pictures = !ks::testing::pictureFolder().isEmpty();
    replyDelay = pictures ? 40ms : 0ms;
    Script script;
    script.then("the login page", [] { return named<QLineEdit>("Username") != nullptr; }).wait(300ms, [] {
        grab("login_page");
    });
    logIn(script, "demo", "demo");
    script.then("the runner page", [] { return onRunnerPage() && startButton(); }).wait(300ms, [] {
        grab("runner_idle");
    });
    startAndFinishARun(script, pictures ? 2500ms : 0ms);
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";

    const auto file = theReport();
    ASSERT_TRUE(file);
    std::string report;
    for (const std::string& line : readLines(*file))
        report += withoutTime(line) + "\n";
    for (const char* finding : {
             "Shop/banner.png: not enough metadata attached (1).",
             "Shop/Winter/gloves.jpg: not enough metadata attached (0).",
             "poster.jpg: error: not all files link to the same media.",
             "price-list.pdf: error: not all files link to the same media.",
             "bundle.jpg: Contains multiple file links (not allowed): shop_link, media_link.",
             "draft.jpg: error: files link to nothing.",
             "Completed with errors",
         })
        EXPECT_NE(report.find(finding), std::string::npos) << finding << "\n" << report;
    for (const char* fine : {"logo.png", "lookbook.jpg", "cover.jpg"})
        EXPECT_EQ(report.find(fine), std::string::npos) << fine << " passes\n" << report;
}

// A Downloads folder as a user keeps it: a killed write of an earlier report left its temporary
// there, among other files that bear such a name. The next run's report removes that temporary and
// nothing else: not another file's, not a FIFO, not a read-only file, not one that another process
// holds under a lock, not one with a second name.
TEST_F(ApplicationEndToEnd, ARunRemovesWhatAKilledReportWriteLeftAndNothingElse)
{
    const std::filesystem::path folder = downloads();
    const auto reportTemporary = [](const char* time, const char* random) {
        return std::string(".Korvel_shop_report_2025-01-07_") + time + ".log.ks-partial-" + random;
    };
    const std::string left = reportTemporary("10-50-00-000", "abc123");
    std::ofstream(folder / left) << "half a report";
    const std::vector<std::string> others = {
        ".thesis.docx.ks-partial-abc128",          reportTemporary("10-51-00-000", "fifo01"),
        reportTemporary("10-52-00-000", "ronly1"), reportTemporary("10-53-00-000", "lockd1"),
        reportTemporary("10-54-00-000", "hard01"), "thesis copy.docx",
    };
    std::ofstream(folder / others[0]) << "the user's";
    ASSERT_EQ(::mkfifo((folder / others[1]).c_str(), 0600), 0);
    std::ofstream(folder / others[2]) << "the user's";
    std::filesystem::permissions(folder / others[2], std::filesystem::perms::owner_read);
    std::ofstream(folder / others[3]) << "another program's";
    const ks::testing::ChildProcess holder([locked = folder / others[3]] {
        const int fd = ::open(locked.c_str(), O_RDWR | O_CLOEXEC);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0)
            ::_exit(1);
    });
    ASSERT_TRUE(holder.ready());
    std::ofstream(folder / others[5]) << "the user's";
    std::filesystem::create_hard_link(folder / others[5], folder / others[4]);
    const auto report = [folder] {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("Korvel_shop_report_"))
                return std::optional(entry.path().filename().string());
        return std::optional<std::string>();
    };

    Script script;
    logIn(script, "anna", "secret");
    script.then("the runner page", onRunnerPage)
        .then(
            "Start takes input", [] { return startButton() != nullptr; },
            [] { QTest::mouseClick(startButton(), Qt::LeftButton); })
        .then("the run under way", [] { return named("Progress") != nullptr; })
        .then("the end of the run", [&] { return startButton() && !named("Progress") && report(); });
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";

    ASSERT_TRUE(report());
    std::vector<std::string> expected = others;
    expected.push_back(*report());
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> names;
    for (const auto& file : filesIn(folder))
        names.push_back(file.filename().string());
    EXPECT_EQ(names, expected);
}

TEST_F(ApplicationEndToEnd, TwentyStartsPressedTheMomentEachRunComesBackGiveTwentyWholeReports)
{
    // A shop of two files, one of them without metadata: each run is short and ends with an error.
    fixture = Json::parse(R"({
        "sessionId": "s-small",
        "users": [{"user": "anna", "password": "secret", "sessionId": "s-small", "userId": "#5:1",
                   "customer": "#11:0", "customerName": "Korvel"}],
        "customers": [{"@rid": "#11:0", "name": "Korvel"}],
        "definitions": [
            {"@rid": "#21:0", "name": "media_type", "inputType": "Text", "customer": "#11:0"},
            {"@rid": "#21:1", "name": "trunk_size", "inputType": "Text", "customer": "#11:0"},
            {"@rid": "#21:2", "name": "stock_code", "inputType": "Text", "customer": "#11:0"},
            {"@rid": "#21:3", "name": "shop_price", "inputType": "Text", "customer": "#11:0"}],
        "folders": [{"@rid": "#31:0", "name": "Shop", "customer": "#11:0"},
                    {"@rid": "#31:1", "name": "Summer", "customer": "#11:0", "parent": "#31:0"}],
        "files": [{"@rid": "#41:0", "name": "full.jpg", "folder": "#31:0",
                   "metadataDefinitions": ["#21:0", "#21:1", "#21:2", "#21:3"]},
                  {"@rid": "#41:1", "name": "bare.jpg", "folder": "#31:1"}]
    })");
    // Earlier runs keep their ports open as long as the program lets them, over the later runs.
    ks::SimpleRunnerTimings timings = ks::SimpleRunnerTimings::current();
    timings.portClose = ks::SimpleRunnerTimings().portClose;
    ks::SimpleRunnerTimings::set(timings);

    constexpr int kRuns = 20;
    int ended = 0;
    int startsRefused = 0;
    const auto pressStart = [&] {
        if (QAbstractButton* start = startButton())
            QTest::mouseClick(start, Qt::LeftButton);
        else
            ++startsRefused;
    };
    Script script;
    logIn(script, "anna", "secret");
    script.then(
        "the runner page", [] { return onRunnerPage() && startButton(); },
        [&] {
            // The next press comes as the first event after the busy flag goes off.
            auto* runner = mainWindow()->findChild<ks::WorkerRunner*>();
            ASSERT_NE(runner, nullptr);
            QObject::connect(runner, &ks::WorkerRunner::busyChanged, runner, [&, runner](bool busy) {
                if (busy || ++ended >= kRuns)
                    return;
                QTimer::singleShot(0, runner, pressStart);
            });
            pressStart();
        });
    // One step a run: each has the whole step time of its own on a slow machine.
    for (int runs = 1; runs <= kRuns; ++runs)
        script.then("the end of run " + std::to_string(runs), [&ended, runs] { return ended >= runs; });
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
    EXPECT_EQ(startsRefused, 0) << "Start takes input the moment a run comes back";

    const auto reports = filesIn(downloads());
    EXPECT_EQ(reports.size(), std::size_t(kRuns));
    for (const auto& report : reports) {
        SCOPED_TRACE(report.filename().string());
        std::vector<std::string> lines;
        for (const std::string& line : readLines(report))
            lines.push_back(withoutTime(line));
        const std::string header = "korvel_shop_duplicates_report/0.0.12/" + ks::PlatformUtil::username().value_or("--")
            + "@" + ks::PlatformUtil::localHostname() + " (macos)";
        const std::vector<std::string> expected{
            header,
            ".",
            "Start",
            ".",
            // The file the report is written to: the report itself.
            "File: '" + report.string() + "'",
            ".",
            "\u2022\u2002Shop/Summer/bare.jpg: not enough metadata attached (0).",
            ".",
            "Ready (<elapsed>)",
            ".",
            "Completed with errors",
        };
        EXPECT_EQ(lines, expected);
    }
}

TEST_F(ApplicationEndToEnd, TheAboutBoxOpensFromTheFooterOfBothPagesInTheCurrentLanguage)
{
    const QString title = QStringLiteral("KORVEL - shop duplicates (Tessel 3.0)");
    // The logo of the footer the window shows now.
    const auto logo = [] {
        ks::KSAbout* about = mainWindow() ? mainWindow()->findChild<ks::KSAbout*>() : nullptr;
        return about && about->isVisible() ? about->inkWell() : nullptr;
    };
    Script script;
    // Each way of opening it, then closed with Escape as a user would.
    const auto opensWith = [&](const std::string& how, std::function<void()> act, QString heading) {
        script
            .then(
                "the logo for " + how, [logo] { return logo() != nullptr; }, std::move(act))
            .then(
                "the about box after " + how, [] { return aboutDialog() != nullptr; },
                [heading] {
                    EXPECT_EQ(aboutDialog()->heading(), heading);
                    QTest::keyClick(aboutDialog(), Qt::Key_Escape);
                })
            .then("the about box closed after " + how, [] { return aboutDialog() == nullptr; });
    };
    const auto focusedKey = [logo](Qt::Key key) {
        return [logo, key] {
            logo()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(logo(), key);
        };
    };
    const auto click = [logo] { QTest::mouseClick(logo(), Qt::LeftButton); };
    const auto speak = [](const char* language) {
        return
            [language] { ks::read<ks::KSLocaleModel>(mainWindow()->findChild<ks::KSAbout*>())->setLocale(language); };
    };
    script.then("the login page", [] { return named<QLineEdit>("Username") != nullptr; });
    opensWith("a click on the login page", click, "About " + title);
    opensWith("Enter on the login page", focusedKey(Qt::Key_Return), "About " + title);
    opensWith("Space on the login page", focusedKey(Qt::Key_Space), "About " + title);
    script.then(
        "Dutch on the login page", [] { return true; }, speak("nl_NL"));
    opensWith("a click on the login page in Dutch", click, "Over " + title);
    script.then(
        "English again", [] { return true; }, speak("en_US"));
    logIn(script, "anna", "secret");
    script.then("the runner page", [] { return onRunnerPage() && startButton(); });
    opensWith("Enter on the runner page", focusedKey(Qt::Key_Enter), "About " + title);
    script.then(
        "Dutch on the runner page", [] { return true; }, speak("nl_NL"));
    opensWith("a click on the runner page in Dutch", click, "Over " + title);
    opensWith("Space on the runner page in Dutch", focusedKey(Qt::Key_Space), "Over " + title);
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
}

namespace
{

// The notices the build embeds, as the manifest names them: the names of each entry joined by
// ", ", and the texts of its files one after the other.
std::vector<std::pair<QString, QString>> manifestNotices()
{
    std::vector<std::pair<QString, QString>> notices;
    const std::filesystem::path root
        = std::filesystem::path(KORVEL_NOTICES_MANIFEST).parent_path().parent_path().parent_path();
    for (const std::string& line : readLines(KORVEL_NOTICES_MANIFEST)) {
        if (line.empty() || line.front() == '#')
            continue;
        const QStringList fields = QString::fromStdString(line).split(u'\t');
        QStringList texts;
        for (const QString& file : fields.at(1).split(u'|')) {
            std::ifstream in(root / file.toStdString());
            // A licence file may end its lines with CR LF; the notices have LF alone.
            texts
                << QString::fromStdString(std::string(std::istreambuf_iterator<char>(in), {})).remove(u'\r').trimmed();
        }
        notices.emplace_back(fields.at(0).split(u'|').join(", "), texts.join("\n\n"));
    }
    return notices;
}

// Every interface at or under `iface` that is not hidden, depth first.
void walkAccessible(QAccessibleInterface* iface, const std::function<void(QAccessibleInterface*)>& visit)
{
    if (!iface || iface->state().invisible)
        return;
    visit(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        walkAccessible(iface->child(i), visit);
}

// The first interface of the main window with `role` and `name`, or null.
QAccessibleInterface* accessible(QAccessible::Role role, const QString& name)
{
    QAccessibleInterface* found = nullptr;
    walkAccessible(QAccessible::queryAccessibleInterface(mainWindow()), [&](QAccessibleInterface* iface) {
        if (!found && iface->role() == role && iface->text(QAccessible::Name) == name)
            found = iface;
    });
    return found;
}

// What a screen reader reads of the log as its user walks it with the keys, from the oldest line
// (Home) down to the newest: the focused item at each line, its time, its kind where it is an error
// or a warning, and its message. The "." lines between the parts of the log are passed over; in the
// view they are separators without a name. The focus goes back where it was.
std::vector<QString> readTheLog()
{
    std::vector<QString> lines;
    auto* list = mainWindow()->findChild<ks::KSLogViewerList*>();
    QAccessibleInterface* log = accessible(QAccessible::List, "Log");
    if (!list || !log)
        return lines;
    QWidget* before = QApplication::focusWidget();
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Home);
    for (QAccessibleInterface* line = log->focusChild(); line;) {
        EXPECT_EQ(line->role(), QAccessible::ListItem);
        EXPECT_TRUE(line->state().focused);
        lines.push_back(line->text(QAccessible::Name));
        for (int i = 0; i < log->childCount(); ++i) {
            QAccessibleInterface* item = log->child(i);
            EXPECT_EQ(log->indexOfChild(item), i);
            if (item->role() == QAccessible::Separator)
                EXPECT_EQ(item->text(QAccessible::Name), "");
            else
                EXPECT_FALSE(item->text(QAccessible::Name).endsWith(", ."));
        }
        QTest::keyClick(list, Qt::Key_Down);
        QAccessibleInterface* next = log->focusChild();
        line = next != line ? next : nullptr;
    }
    if (before && before != list)
        before->setFocus(Qt::TabFocusReason);
    return lines;
}

// The licence page as it reads: each entry's names (its bold line) and its text (the lines up to the
// next entry's names, the blank line between them left out).
QStringList licencePage(const QPlainTextEdit* view)
{
    QStringList page;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        const bool names
            = block.begin() != block.end() && block.begin().fragment().charFormat().fontWeight() >= QFont::Bold;
        if (names || page.isEmpty())
            page << block.text() << QString();
        else
            page.back() += (page.back().isEmpty() ? QString() : QStringLiteral("\n")) + block.text();
    }
    for (QString& part : page)
        while (part.endsWith(u'\n'))
            part.chop(1);
    return page;
}

// A line read as its time followed by `rest`.
bool readAs(const QString& line, const std::string& rest)
{
    return std::regex_match(line.toStdString(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}, )" + rest));
}

bool hasLine(const std::vector<QString>& lines, const QString& end)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.endsWith(end); });
}

} // namespace

// The about box's licence page lists the program's own notice, then every notice the build embeds
// from the manifest: what the program ships and links, each with its whole licence text.
TEST_F(ApplicationEndToEnd, TheAboutBoxListsTheNoticesOfWhatTheProgramShipsAndLinks)
{
    const auto logo = [] {
        ks::KSAbout* about = mainWindow() ? mainWindow()->findChild<ks::KSAbout*>() : nullptr;
        return about && about->isVisible() ? about->inkWell() : nullptr;
    };
    QStringList page;
    Script script;
    script
        .then(
            "the logo", [logo] { return logo() != nullptr; }, [logo] { QTest::mouseClick(logo(), Qt::LeftButton); })
        .then(
            "the about box with its licences button",
            [] { return aboutDialog() && aboutDialog()->licencesButton()->isVisible(); },
            [&page] {
                ks::KSAboutDialog* dialog = aboutDialog();
                EXPECT_EQ(dialog->licencesButton()->button()->accessibleName(), "Licences");
                QTest::mouseClick(dialog->licencesButton()->button(), Qt::LeftButton);
                EXPECT_TRUE(dialog->showsLicences());
                page = licencePage(dialog->licencesView());
                QTest::keyClick(dialog, Qt::Key_Escape);
            })
        .then("the about box closed", [] { return aboutDialog() == nullptr; });
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";

    QStringList expected{"KORVEL - shop duplicates (Tessel 3.0)", "Copyright © 2025 Kestrane. All rights reserved."};
    for (const auto& [names, text] : manifestNotices())
        expected << names << text;
    EXPECT_EQ(page.mid(0, 2), expected.mid(0, 2));
    ASSERT_EQ(page.size(), expected.size());
    for (qsizetype i = 2; i < page.size(); ++i)
        EXPECT_TRUE(page[i] == expected[i]) << "part " << i << ": " << page[i].left(80).toStdString();
    for (const char* name : {"Qt 6 (Qt Core, Qt Gui, Qt Widgets, Qt Svg)", "curl (libcurl)", "yaml-cpp",
                             "JSON for Modern C++ (nlohmann-json)", "Roboto Mono, @expo-google-fonts/roboto-mono",
                             "Lucide, lucide-static", "flag-icons"})
        EXPECT_TRUE(page.contains(name)) << name;
}

// A screen reader walking the runner page finds the log's lines with their times and kinds, and,
// while the run is under way, the progress card with the item worked on and the bars' values; it is
// told how far the run is as each step begins, the step named as the trail names it.
TEST_F(ApplicationEndToEnd, AScreenReaderReadsTheLogAndTheProgressDuringAndAfterARun)
{
    ks::testing::ScreenReaderEvents heard;
    fixture = TesselFixture::readDocument(KORVEL_DEMO_FIXTURE);
    // Slow enough for the run to be read while it is under way, on any machine.
    replyDelay = 60ms;
    Script script;
    logIn(script, "demo", "demo");
    script
        .then(
            "Start takes input", [] { return onRunnerPage() && startButton(); },
            [] { QTest::mouseClick(startButton(), Qt::LeftButton); })
        // The card shows once the run counts its folders.
        .then(
            "the progress read under way",
            [] {
                QAccessibleInterface* bar = accessible(QAccessible::ProgressBar, "Overall progress");
                return bar && bar->valueInterface()->maximumValue().toInt() > 1;
            },
            [] {
                QAccessibleInterface* card = accessible(QAccessible::Grouping, "Progress");
                ASSERT_NE(card, nullptr);
                QAccessibleInterface* bar = accessible(QAccessible::ProgressBar, "Overall progress");
                const int current = bar->valueInterface()->currentValue().toInt();
                const int total = bar->valueInterface()->maximumValue().toInt();
                EXPECT_GE(current, 1);
                EXPECT_LE(current, total);
                EXPECT_EQ(bar->valueInterface()->minimumValue().toInt(), 0);
                // The card's description reads out what it shows, the main counter among it.
                EXPECT_TRUE(card->text(QAccessible::Description).contains(QString("%1 / %2").arg(current).arg(total)))
                    << card->text(QAccessible::Description).toStdString();

                const auto lines = readTheLog();
                ASSERT_GE(lines.size(), 3u);
                // An info line is read without a kind.
                EXPECT_TRUE(readAs(lines[1], "Start")) << lines[1].toStdString();
                EXPECT_TRUE(readAs(lines[2], "File: '.*")) << lines[2].toStdString();
            })
        // The last line is the summary, once the log shows it.
        .then(
            "the end of the run read",
            [] {
                if (!startButton() || named("Progress") || filesIn(downloads()).empty())
                    return false;
                const auto lines = readTheLog();
                return !lines.empty() && lines.back().endsWith(", Completed with errors");
            },
            [] {
                EXPECT_EQ(accessible(QAccessible::Grouping, "Progress"), nullptr) << "the card is gone";
                const auto lines = readTheLog();
                ASSERT_FALSE(lines.empty());
                // Read as an error.
                EXPECT_TRUE(readAs(lines.back(), "Error, Completed with errors")) << lines.back().toStdString();
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
                    return readAs(line, "Error, .*Shop/Winter/gloves\\.jpg: not enough metadata attached \\(0\\)\\.");
                }));
                EXPECT_TRUE(
                    hasLine(lines, ", File: '" + QString::fromStdString(filesIn(downloads()).front().string()) + "'"));
            });
    EXPECT_EQ(run(script), 0);
    EXPECT_TRUE(heard.announced("Metadata. Overall progress: 1 of "));
    EXPECT_TRUE(heard.announced("Validate. Overall progress: 1 of "));
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
}

namespace
{

// One control the Tab key brought the focus to: the window around it (so that a mark drawn at its
// edge counts) while it had the focus, and once the next Tab had taken the focus on.
struct FocusStop
{
    QString name;
    QSize size;
    QImage focused;
    QImage unfocused;
};

// The control that has the focus as the user sees it: a field around the line edit that takes its
// focus.
const QWidget* shownControl(const QWidget* control)
{
    while (control->parentWidget() && control->parentWidget()->focusProxy() == control)
        control = control->parentWidget();
    return control;
}

// Walks the Tab order of the main window with real Tab keys, from where the focus is until it comes
// round to the first control again.
std::vector<FocusStop> walkTheTabOrder(const char* page)
{
    QWidget* window = mainWindow();
    std::vector<FocusStop> stops;
    QWidget* first = nullptr;
    QRect area;
    for (int tab = 0; tab < 40; ++tab) {
        QTest::keyClick(window, Qt::Key_Tab);
        QWidget* control = QApplication::focusWidget();
        if (!stops.empty())
            stops.back().unfocused = window->grab(area).toImage();
        if (!control || control == first || control == window)
            break;
        first = first ? first : control;
        const QWidget* shown = shownControl(control);
        area = QRect(shown->mapTo(window, QPoint(0, 0)), shown->size()).adjusted(-6, -6, 6, 6) & window->rect();
        stops.push_back({control->accessibleName(), shown->size(), window->grab(area).toImage(), {}});
    }
    if (const QString folder = ks::testing::pictureFolder(); !folder.isEmpty()) {
        // Each stop at three times the size, focused above, unfocused below.
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const QSize size = stops[i].focused.size() * 3;
            QImage pair(size.width(), 2 * size.height() + 6, QImage::Format_ARGB32);
            pair.fill(Qt::magenta);
            QPainter painter(&pair);
            painter.drawImage(QRect(QPoint(0, 0), size), stops[i].focused);
            painter.drawImage(QRect(QPoint(0, size.height() + 6), size), stops[i].unfocused);
            pair.save(QString("%1/focus_%2_%3.png").arg(folder, page).arg(i, 2, 10, QChar('0')));
        }
    }
    return stops;
}

// How many pixels differ between the two pictures by a step that an eye sees at once (a quarter of
// the range in some channel): a faint tint makes none.
int plainlyChangedPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return std::numeric_limits<int>::max();
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int changed = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            const int step = std::max(
                {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            changed += step >= 64 ? 1 : 0;
        }
    }
    return changed;
}

// Every stop of the walk shows its focus plainly: at least as many pixels change as half a
// one-pixel outline round the control has.
void expectAVisibleMarkOnEveryStop(const std::vector<FocusStop>& stops, const char* page)
{
    for (const FocusStop& stop : stops) {
        const int changed = plainlyChangedPixels(stop.focused, stop.unfocused);
        EXPECT_GE(changed, stop.size.width() + stop.size.height())
            << page << ": " << stop.name.toStdString() << " (" << stop.size.width() << "x" << stop.size.height()
            << ") shows no plain focus mark";
    }
}

std::vector<QString> namesOf(const std::vector<FocusStop>& stops)
{
    std::vector<QString> names;
    for (const FocusStop& stop : stops)
        names.push_back(stop.name);
    return names;
}

// Whether every dialog of the main window has come in (its appear animation played).
bool dialogsInPlace()
{
    for (const ks::KSAnimationWrapper* wrapper : mainWindow()->findChildren<ks::KSAnimationWrapper*>()) {
        if (wrapper->isVisible() && wrapper->progress() < 1)
            return false;
    }
    return true;
}

class FocusMarkEndToEnd : public EachModeEndToEnd
{ };

} // namespace

TEST_P(FocusMarkEndToEnd, EveryControlTheTabKeyReachesShowsAPlainFocusMark)
{
    std::map<std::string, std::vector<QString>> visited;
    const auto walk = [&visited](const char* page) {
        return [&visited, page] {
            const std::vector<FocusStop> stops = walkTheTabOrder((std::string(page) + "_" + GetParam()).c_str());
            expectAVisibleMarkOnEveryStop(stops, page);
            visited[page] = namesOf(stops);
        };
    };
    Script script;
    script.then(
        "the login page", [&] { return named<QLineEdit>("Username") && inMode() && dialogsInPlace(); }, walk("login"));
    script
        .then(
            "the restore view", [] { return named("Forgot password?") != nullptr; },
            [] { QTest::mouseClick(named("Forgot password?"), Qt::LeftButton); })
        .then(
            "the restore view's fields", [] { return named("Cancel") && named<QLineEdit>("E-Mail"); },
            [] {
                named<QLineEdit>("Username")->clear();
                QTest::keyClicks(named<QLineEdit>("Username"), "anna");
                QTest::keyClicks(named<QLineEdit>("E-Mail"), "anna@example.com");
            })
        .then(
            "RESTORE takes input",
            [] {
                return named<QAbstractButton>("Restore") && named<QAbstractButton>("Restore")->isEnabled()
                    && dialogsInPlace();
            },
            walk("restore"))
        .then(
            "back to the login view", [] { return named("Cancel") != nullptr; },
            [] { QTest::mouseClick(named("Cancel"), Qt::LeftButton); })
        .then(
            "the login view", [] { return named<QAbstractButton>("Login") != nullptr; },
            // The restore view hands its user name back.
            [] { named<QLineEdit>("Username")->clear(); });
    logIn(script, "anna", "secret");
    script.then(
        "the runner page", [&] { return onRunnerPage() && startButton() && inMode(); }, walk("runner"));
    script
        .then(
            "the feedback button", [] { return named("Feedback") != nullptr; },
            [] { QTest::mouseClick(named("Feedback"), Qt::LeftButton); })
        .then(
            "the feedback overlay",
            [] { return mainWindow()->findChild<ks::SimpleRunnerApp*>()->feedbackOverlay()->isOpen(); },
            walk("feedback"));
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
    // The walks reached the controls a user works with on each page.
    const std::map<std::string, std::vector<QString>> expected{
        {"login", {"Dark mode", "Username", "Password", "Forgot password?", "Login", "Feedback"}},
        {"restore", {"Username", "E-Mail", "Cancel", "Restore"}},
        {"runner", {"Log", "Start processing", "Feedback", "Network configuration", "Dark mode"}},
        {"feedback", {"Red", "What would you like to tell us?"}},
    };
    for (const auto& [page, names] : expected) {
        for (const QString& name : names)
            EXPECT_TRUE(std::ranges::find(visited[page], name) != visited[page].end())
                << page << ": the Tab key never reached " << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, FocusMarkEndToEnd, ::testing::Values("light", "dark"));

namespace
{

// What a reading must reach, and why. A disabled control, which the guidelines leave out, is read
// and shown with no floor.
struct Floor
{
    std::optional<double> ratio;
    const char* what;
};

constexpr Floor kTextFloor{ks::kTextContrast, "text"};
constexpr Floor kLargeTextFloor{ks::kLargeTextContrast, "large text"};
constexpr Floor kGraphicFloor{ks::kGraphicContrast, "graphic"};
constexpr Floor kDisabled{std::nullopt, "disabled"};

// One thing a user reads or must see, as the screen shows it, and how well it stands out from what
// is around it.
struct Legibility
{
    std::string view;
    std::string element;
    ks::testing::InkContrast::Reading reading;
    Floor floor;
};

std::string describe(const QWidget* widget)
{
    std::string name = widget->metaObject()->className();
    QString text = widget->accessibleName();
    if (const auto* label = qobject_cast<const QLabel*>(widget); label && text.isEmpty())
        text = label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget); edit && text.isEmpty())
        text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    if (const auto* popup = qobject_cast<const ks::KSTooltipPopup*>(widget))
        text = popup->message();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && text.isEmpty())
        text = button->text();
    text = text.simplified();
    if (text.size() > 32)
        text = text.left(31) + u'…';
    return text.isEmpty() ? name : name + " \"" + text.toStdString() + "\"";
}

// Text reads at 4.5 to 1, large text at 3 to 1; a disabled control's is only shown.
Floor textFloor(const QWidget* widget)
{
    if (!widget->isEnabled())
        return kDisabled;
    return ks::testing::InkContrast::isLargeText(widget->font()) ? kLargeTextFloor : kTextFloor;
}

Floor graphicFloor(const QWidget* widget)
{
    return widget->isEnabled() ? kGraphicFloor : kDisabled;
}

// Where a widget draws a text, an icon or a border that a user must make out, in its own
// coordinates, and what it must reach there.
struct Ink
{
    QRect area;
    Floor floor;
    std::string part;
};

// The inks of `widget`; none where it draws none (a layout box, the logo's picture, a flag).
std::vector<Ink> inksOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().trimmed().isEmpty())
            return {};
        return {{label->contentsRect(), textFloor(widget), {}}};
    }
    if (qobject_cast<const ks::KSIcon*>(widget))
        return {{widget->rect(), graphicFloor(widget), {}}};
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        if (edit->text().isEmpty() && edit->placeholderText().isEmpty())
            return {};
        return {{edit->rect(), textFloor(widget), {}}};
    }
    // A field's line beneath its text, the field's only outline.
    if (const auto* field = qobject_cast<const ks::KSInputField*>(widget)) {
        const int top = field->lineEdit()->geometry().bottom() + 1;
        return {{QRect(0, top, field->width(), field->height() - top), graphicFloor(widget), "border"}};
    }
    // The locale picker: its language name and arrow, right of the flag (a picture), inside the
    // rounded corners of its shade.
    if (qobject_cast<const QComboBox*>(widget))
        return {{widget->rect().adjusted(50, 5, -5, -5), textFloor(widget), {}}};
    // A text box's text, or its placeholder while it is empty.
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(widget)) {
        const QRect text(box->viewport()->mapTo(box, QPoint(0, 0)), box->viewport()->size());
        return {{text.adjusted(2, 2, -2, -2), textFloor(widget), {}}};
    }
    // A push button's label, inside its frame.
    if (const auto* button = qobject_cast<const QPushButton*>(widget); button && !button->text().isEmpty())
        return {{widget->rect().adjusted(4, 4, -4, -4), textFloor(widget), {}}};
    // The log's rows, kept off the panel's border around them.
    if (const auto* list = qobject_cast<const ks::KSLogViewerList*>(widget); list && list->rowCount() > 0) {
        const QRect rows(list->viewport()->mapTo(list, QPoint(0, 0)), list->viewport()->size());
        return {{rows.adjusted(2, 2, -2, -2), kTextFloor, {}}};
    }
    if (qobject_cast<const ks::StepTrail*>(widget))
        return {{widget->rect(), kTextFloor, {}}};
    // The header icon: the application's icon on the title's colour.
    if (qobject_cast<const ks::HeaderIcon*>(widget))
        return {{QRect(widget->rect().center() - QPoint(11, 11), QSize(23, 23)), kGraphicFloor, {}}};
    // A tooltip's message, inside the box's rounded corners.
    if (qobject_cast<const ks::KSTooltipPopup*>(widget)) {
        const int corner = static_cast<int>(ks::KSTooltipPopup::kRadius);
        return {{widget->rect().adjusted(corner, corner, -corner, -corner), kTextFloor, {}}};
    }
    return {};
}

// Drawn at twice the size, as the Retina screens of the program's main platform show it: the
// strokes of small text are then wide enough to show their own colour, which antialiasing leaves
// nowhere in a stroke one pixel wide.
constexpr int kScale = 2;

QImage pictureOf(QWidget* top, const std::string& view)
{
    QImage picture(top->size() * kScale, QImage::Format_RGB32);
    picture.setDevicePixelRatio(kScale);
    picture.fill(Qt::black);
    top->render(&picture);
    if (const QString folder = ks::testing::pictureFolder(); !folder.isEmpty()) {
        QString name = QString::fromStdString(view);
        name.replace(QRegularExpression("[^A-Za-z0-9 ,()]+"), "_");
        picture.save(folder + "/legibility_" + name + ".png");
    }
    return picture;
}

QRect inPicture(const QRect& rect)
{
    return {rect.topLeft() * kScale, rect.size() * kScale};
}

QRect placeIn(const QWidget* top, const QWidget* widget, const QRect& rect)
{
    return {widget == top ? rect.topLeft() : widget->mapTo(top, rect.topLeft()), rect.size()};
}

// The colour most of the pixels of `area` of the picture show.
QColor mostOf(const QImage& picture, const QRegion& area)
{
    QHash<QRgb, int> counts;
    for (const QRect& rect : area& picture.rect()) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                ++counts[picture.pixel(x, y)];
        }
    }
    if (counts.isEmpty())
        return {};
    return QColor::fromRgb(std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
                               return a.second < b.second;
                           })->first);
}

// A scroll bar's thumb against its groove: the colour most of the thumb shows against the colour
// most of the rest of the bar shows; none while everything is in view.
std::optional<Legibility>
thumbReading(const QImage& picture, const QWidget* top, const QScrollBar* bar, const std::string& view)
{
    if (bar->maximum() <= bar->minimum())
        return std::nullopt;
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    const QRect thumb = inPicture(placeIn(
        top, bar, bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)));
    const QRect whole = inPicture(placeIn(top, bar, bar->rect()));
    if (thumb.isEmpty() || QRegion(whole).subtracted(thumb).isEmpty())
        return std::nullopt;
    const QColor groove = mostOf(picture, QRegion(whole).subtracted(thumb));
    const QColor fill = mostOf(picture, thumb);
    return Legibility{view,
                      describe(bar) + " thumb on groove",
                      {groove, fill, ks::testing::InkContrast::ratio(fill, groove), thumb},
                      kGraphicFloor};
}

// A progress bar's fill against the card around it and against its own track (the part not yet
// filled), each where the picture shows enough of them; none while the bar moves without a share.
std::vector<Legibility>
barReadings(const QImage& picture, const QWidget* top, const ks::ProgressLine* bar, const std::string& view)
{
    const std::optional<double> share = bar->share();
    if (!share)
        return {};
    const QRect place = inPicture(placeIn(top, bar, bar->rect()));
    // Clear of the rounded ends (radius 5) of the track and of the fill.
    constexpr int kEnd = 6 * kScale;
    const int filled = static_cast<int>(std::lround(place.width() * *share));
    if (filled < 2 * kEnd)
        return {};
    const auto at = [&picture](int x, int y) { return QColor::fromRgb(picture.pixel(x, y)); };
    const int middle = place.center().y();
    const QColor fill = at(place.left() + filled / 2, middle);
    const QColor card = at(place.left() + filled / 2, place.top() - 3 * kScale);
    std::vector<Legibility> found;
    const auto add = [&](const char* part, const QColor& ground, const QRect& piece) {
        found.push_back({view,
                         describe(bar) + " " + part,
                         {ground, fill, ks::testing::InkContrast::ratio(fill, ground), piece},
                         kGraphicFloor});
    };
    add("fill on card", card, QRect(place.left(), place.top(), filled, place.height()));
    if (place.width() - filled >= 2 * kEnd)
        add("fill on track", at(place.left() + (filled + place.width()) / 2, middle), place);
    return found;
}

// Whether a progress bar of `top` shows enough of its fill and of its track to be read.
bool partFilledBar(const QWidget* top)
{
    constexpr double kEnds = 2 * 6.0 / ks::ProgressLine::kSize.width();
    const auto bars = top->findChildren<ks::ProgressLine*>();
    return std::ranges::any_of(bars, [](const ks::ProgressLine* bar) {
        const std::optional<double> share = bar->share();
        return bar->isVisible() && share && *share >= kEnds && *share <= 1 - kEnds;
    });
}

// Every ink that `top` (a window) shows, read from its picture; only those of `within` and its
// children when given. A widget that a notice or the progress card lies over counts only where it
// shows.
std::vector<Legibility>
readingsOf(const QImage& picture, QWidget* top, const std::string& view, const QWidget* within = nullptr)
{
    std::vector<const QWidget*> overlays;
    for (const QWidget* widget : top->findChildren<QWidget*>()) {
        if (widget->isVisibleTo(top) && qobject_cast<const ks::WorkerProgress*>(widget))
            overlays.push_back(widget);
    }
    if (QWidget* notice = ks::KSNoticeArea::of(top).currentNotice(); notice && notice->isVisibleTo(top))
        overlays.push_back(notice);

    std::vector<const QWidget*> widgets{top};
    for (const QWidget* widget : top->findChildren<QWidget*>())
        widgets.push_back(widget);
    std::vector<Legibility> found;
    for (const QWidget* widget : widgets) {
        if ((widget != top && !widget->isVisibleTo(top))
            || (within && widget != within && !within->isAncestorOf(widget)))
            continue;
        if (const auto* bar = qobject_cast<const ks::ProgressLine*>(widget)) {
            for (Legibility& entry : barReadings(picture, top, bar, view))
                found.push_back(std::move(entry));
            continue;
        }
        if (const auto* bar = qobject_cast<const QScrollBar*>(widget)) {
            if (std::optional<Legibility> entry = thumbReading(picture, top, bar, view))
                found.push_back(std::move(*entry));
            continue;
        }
        for (const Ink& ink : inksOf(widget)) {
            QRegion shown = QRegion(placeIn(top, widget, ink.area))
                & placeIn(top, widget, widget->visibleRegion().boundingRect());
            for (const QWidget* overlay : overlays) {
                if (overlay != widget && !overlay->isAncestorOf(widget))
                    shown -= placeIn(top, overlay, overlay->rect());
            }
            // Of a list partly covered, a part beside the cover may hold no row: it counts only when
            // no part holds anything.
            std::optional<ks::testing::InkContrast::Reading> weakest;
            for (const QRect& part : shown) {
                const auto reading = ks::testing::InkContrast::read(picture, inPicture(part));
                if (reading
                    && (!weakest || (weakest->blank && !reading->blank)
                        || (reading->blank == weakest->blank && reading->ratio < weakest->ratio)))
                    weakest = reading;
            }
            if (weakest)
                found.push_back(
                    {view, describe(widget) + (ink.part.empty() ? "" : " " + ink.part), *weakest, ink.floor});
        }
    }
    return found;
}

// What shows a state in `area` of two pictures, one with the state and one without: the colour most
// of the pixels that change take with it, against the colour most of those same pixels show
// without it; none when nothing changes. Pixels in `skip` do not count.
std::optional<ks::testing::InkContrast::Reading>
changeReading(const QImage& with, const QImage& without, const QRect& area, const QRect& skip = {})
{
    const QRect around = area & with.rect();
    QHash<QRgb, int> marks;
    QHash<QRgb, int> grounds;
    for (int y = around.top(); y <= around.bottom(); ++y) {
        for (int x = around.left(); x <= around.right(); ++x) {
            const QRgb mark = with.pixel(x, y);
            const QRgb ground = without.pixel(x, y);
            if (skip.contains(x, y) || ks::testing::InkContrast::ratio(QColor(mark), QColor(ground)) < 1.1)
                continue;
            ++marks[mark];
            ++grounds[ground];
        }
    }
    const auto most = [](const QHash<QRgb, int>& counts) {
        return QColor::fromRgb(std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
                                   return a.second < b.second;
                               })->first);
    };
    if (marks.isEmpty())
        return std::nullopt;
    const QColor mark = most(marks);
    const QColor ground = most(grounds);
    return ks::testing::InkContrast::Reading{ground, mark, ks::testing::InkContrast::ratio(mark, ground), around};
}

// The focus mark of a control against what it lies on: the colour most of the pixels around the
// control take when it has the focus, against the colour most of those same pixels show without it.
std::optional<ks::testing::InkContrast::Reading>
focusMarkReading(const QImage& focused, const QImage& unfocused, const QRect& control)
{
    constexpr int kReach = static_cast<int>(ks::KSFocusMark::kGap + ks::KSFocusMark::kWidth) * kScale + 2;
    return changeReading(focused, unfocused, control.adjusted(-kReach, -kReach, kReach, kReach), control);
}

// Tab round the main window once from where the focus is: at each stop, the control's inks in its
// focused look and its focus mark against what it lies on.
std::vector<Legibility> focusReadings(const std::string& view)
{
    QWidget* window = mainWindow();
    std::vector<Legibility> found;
    struct Stop
    {
        const QWidget* shown;
        QRect place;
        QImage focused;
    };
    std::optional<Stop> before;
    const QWidget* first = nullptr;
    for (int tab = 0; tab < 40; ++tab) {
        QTest::keyClick(window, Qt::Key_Tab);
        QWidget* control = QApplication::focusWidget();
        const QImage picture = pictureOf(window, view + " " + std::to_string(tab));
        if (before) {
            if (const auto mark = focusMarkReading(before->focused, picture, before->place))
                found.push_back({view, describe(before->shown) + " focus mark", *mark, kGraphicFloor});
        }
        if (!control || control == first || control == window)
            break;
        first = first ? first : control;
        const QWidget* shown = shownControl(control);
        for (Legibility& entry : readingsOf(picture, window, view, shown))
            found.push_back(std::move(entry));
        before = Stop{shown, inPicture(placeIn(window, shown, shown->rect())), picture};
    }
    return found;
}

// The log's current line, outlined while the log has the focus, on a line of each kind the log
// holds: the outline against the ground it lies on (read where it shows with the focus and not
// without), and against the colours of the line's time and message.
std::vector<Legibility> currentLineReadings(const std::string& view)
{
    QWidget* window = mainWindow();
    auto* list = window->findChild<ks::KSLogViewerList*>();
    std::vector<Legibility> found;
    if (!list)
        return found;
    QWidget* before = QApplication::focusWidget();
    std::set<ks::ErrorSeverity> kinds;
    for (int row = 0; row < list->rowCount(); ++row) {
        const ks::KSLogInfo entry = list->entry(row);
        if (list->isSeparator(row) || !kinds.insert(entry.severity()).second)
            continue;
        const std::string kind = ks::toString(entry.severity()).substr(std::string("ErrorSeverity.").size());
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentRow(row);
        const QImage marked = pictureOf(window, view + " " + kind);
        const QRect mark = inPicture(placeIn(window, list->viewport(), list->currentMarkRect()));
        list->clearFocus();
        const QImage plain = pictureOf(window, view + " " + kind + " without");
        if (const auto reading = changeReading(marked, plain, mark))
            found.push_back({view, "log current line mark (" + kind + ")", *reading, kGraphicFloor});
        else
            ADD_FAILURE() << view << ": the current " << kind << " line shows no mark";
        const QRect line
            = placeIn(window, list->viewport(), list->rowRect(row).translated(0, -list->verticalScrollBar()->value()));
        const QRect cells[] = {QRect(line.left(), line.top(), ks::KSLogViewerList::kTimeWidth, line.height()),
                               line.adjusted(ks::KSLogViewerList::kTimeWidth, 0, 0, 0)};
        const char* names[] = {"time", "message"};
        for (int cell = 0; cell < 2; ++cell) {
            const auto text = ks::testing::InkContrast::read(plain, inPicture(cells[cell]));
            const QColor colour = list->currentMarkColor();
            if (text && !text->blank)
                found.push_back({view,
                                 "log current line mark (" + kind + ") against its " + names[cell],
                                 {text->ink, colour, ks::testing::InkContrast::ratio(colour, text->ink), text->piece},
                                 kGraphicFloor});
        }
    }
    if (before)
        before->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(kinds.empty()) << view << ": no line to read";
    return found;
}

// The controls of the main window with the pointer on each in turn: their inks in their hovered
// look. The pointer leaves them at the end.
std::vector<Legibility> hoverReadings(const std::string& view)
{
    QWidget* window = mainWindow();
    std::vector<QWidget*> controls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isVisibleTo(window) && widget->isEnabled() && widget->testAttribute(Qt::WA_Hover))
            controls.push_back(widget);
    }
    std::vector<Legibility> found;
    for (QWidget* control : controls) {
        QTest::mouseMove(control, control->rect().center());
        const QImage picture = pictureOf(window, view + " " + describe(control));
        for (Legibility& entry : readingsOf(picture, window, view, control))
            found.push_back(std::move(entry));
    }
    QTest::mouseMove(window, QPoint(window->width() / 2, 2));
    return found;
}

// A control's edge against the panel around it: the colour most of a band a little above the
// control shows (clear of a focus mark), against the pixel that stands out most from it on the way
// in from the control's top edge, short of its text (to the middle of a control without one).
std::optional<Legibility>
boundaryReading(const QImage& picture, const QWidget* top, const QWidget* control, const std::string& view)
{
    const QRect place = inPicture(placeIn(top, control, control->rect()));
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    const int depth = (button && button->text().isEmpty() ? control->height() / 2 : 4) * kScale;
    const QColor ground = mostOf(
        picture, QRect(place.left() + place.width() / 4, place.top() - 8 * kScale, place.width() / 2, 2 * kScale));
    if (!ground.isValid())
        return std::nullopt;
    const QRect inward(place.center().x() - kScale, place.top(), 2 * kScale, depth);
    std::optional<ks::testing::InkContrast::Reading> strongest;
    for (int y = inward.top(); y <= inward.bottom(); ++y) {
        for (int x = inward.left(); x <= inward.right(); ++x) {
            const QColor edge = QColor::fromRgb(picture.pixel(x, y));
            const double ratio = ks::testing::InkContrast::ratio(edge, ground);
            if (!strongest || ratio > strongest->ratio)
                strongest = ks::testing::InkContrast::Reading{ground, edge, ratio, inward};
        }
    }
    return Legibility{view, describe(control) + " boundary", *strongest, graphicFloor(control)};
}

// A pen of the feedback overlay, round in its box: its edge against the panel, all the way round.
Legibility penEdgeReading(const QImage& picture, const QWidget* top, const QWidget* pen, const std::string& view)
{
    const auto edge = ks::testing::InkContrast::edge(picture, inPicture(placeIn(top, pen, pen->rect())));
    return {view, describe(pen) + " edge", edge.value_or(ks::testing::InkContrast::Reading{}), kGraphicFloor};
}

// A part of the feedback overlay (its side panel or its bar) as the main window shows it: its
// texts, the edge of each control that takes the keyboard, the edge of each pen (read where it is
// not the pen in use, whose ring would stand for it), and what tells each selected control (a
// tool, a pen) from the same control not selected.
std::vector<Legibility> overlayReadings(QWidget* part, const std::string& view)
{
    QWidget* window = mainWindow();
    const QImage picture = pictureOf(window, view);
    std::vector<Legibility> found = readingsOf(picture, window, view, part);
    for (const QWidget* control : part->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window) || (control->focusPolicy() & Qt::TabFocus) != Qt::TabFocus
            || control->focusProxy())
            continue;
        if (std::optional<Legibility> entry = boundaryReading(picture, window, control, view))
            found.push_back(std::move(*entry));
    }
    for (QAbstractButton* button : part->findChildren<QAbstractButton*>()) {
        if (!button->isCheckable() || !button->isVisibleTo(window))
            continue;
        // The other look, for a moment; the overlay hears nothing of it (no click).
        const bool checked = button->isChecked();
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(!checked);
        const QImage other = pictureOf(window, view + " " + describe(button) + " toggled");
        button->setChecked(checked);
        button->setAutoExclusive(exclusive);
        if (button->objectName().startsWith("feedbackPen"))
            found.push_back(penEdgeReading(checked ? other : picture, window, button, view));
        const QRect place = inPicture(placeIn(window, button, button->rect()));
        if (const auto reading = changeReading(checked ? picture : other, checked ? other : picture, place))
            found.push_back({view, describe(button) + " selected against not", *reading, kGraphicFloor});
        else
            ADD_FAILURE() << view << ": " << describe(button) << " looks the same selected and not";
    }
    return found;
}

// The feedback overlay's side panel: what its texts and controls lie on.
QWidget* feedbackPanel()
{
    auto* overlay = mainWindow()->findChild<ks::SimpleRunnerApp*>()->feedbackOverlay();
    QWidget* panel = overlay->findChild<QPlainTextEdit*>();
    while (panel && !dynamic_cast<ks::KSPaintedGround*>(panel))
        panel = panel->parentWidget();
    return panel;
}

// The kit's tooltips of the main window, left to right.
std::vector<ks::KSTooltip*> tooltips()
{
    std::vector<ks::KSTooltip*> found;
    for (ks::KSTooltip* tooltip : mainWindow()->findChildren<ks::KSTooltip*>()) {
        if (tooltip->isVisibleTo(mainWindow()) && tooltip->hasTooltip())
            found.push_back(tooltip);
    }
    std::ranges::sort(found, [](const QWidget* a, const QWidget* b) {
        return a->mapTo(mainWindow(), QPoint(0, 0)).x() < b->mapTo(mainWindow(), QPoint(0, 0)).x();
    });
    return found;
}

// Qt's own tooltip window while it shows.
QWidget* qtTooltip()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

std::string hexOf(const QColor& color)
{
    return color.name().toUpper().toStdString();
}

// Prints the table of every reading and fails for each below its floor.
void expectLegible(const std::vector<Legibility>& readings)
{
    std::ostringstream table;
    table << "view | text, icon or mark | ink | ground | contrast | floor\n";
    for (const Legibility& entry : readings) {
        table << entry.view << " | " << entry.element << " | " << hexOf(entry.reading.ink) << " | "
              << hexOf(entry.reading.ground) << " | " << std::fixed << std::setprecision(2) << entry.reading.ratio
              << " | ";
        if (!entry.floor.ratio) {
            table << "none, " << entry.floor.what << "\n";
            continue;
        }
        const bool below = entry.reading.ratio < *entry.floor.ratio;
        table << std::setprecision(1) << *entry.floor.ratio << " " << entry.floor.what << (below ? "  BELOW" : "")
              << "\n";
        EXPECT_GE(entry.reading.ratio, *entry.floor.ratio)
            << entry.view << ": " << entry.element << " (" << entry.floor.what << ") reads at " << entry.reading.ratio
            << " to 1 (" << hexOf(entry.reading.ink) << " on " << hexOf(entry.reading.ground) << ", at "
            << entry.reading.piece.x() << "," << entry.reading.piece.y() << ")";
    }
    std::cout << table.str();
}

class LegibilityEndToEnd : public EachModeEndToEnd
{ };

} // namespace

// Every page a user meets, in light and in dark mode, in each of its states, with the pointer on each
// control and the focus on each, its tooltips included: every text reads at 4.5 to 1 or more
// against the pixels around it (large text at 3 to 1), every icon, bar fill, field border and focus
// mark at 3 to 1. A disabled control is read with no floor.
TEST_P(LegibilityEndToEnd, EveryTextIconAndMarkReadsAtTheGuidelinesContrast)
{
    const std::string mode = GetParam();
    // A run that lasts long enough to be read while it is busy.
    replyDelay = 40ms;
    std::vector<Legibility> readings;
    const auto keep = [&readings](std::vector<Legibility> found) {
        for (Legibility& entry : found)
            readings.push_back(std::move(entry));
    };
    const auto read = [&keep, mode](const char* view, std::function<QWidget*()> top = mainWindow,
                                    std::function<QWidget*()> within = {}) {
        return [&keep, mode, view, top, within] {
            QWidget* window = top();
            ASSERT_NE(window, nullptr) << view;
            const std::string name = std::string(view) + " (" + mode + ")";
            keep(readingsOf(pictureOf(window, name), window, name, within ? within() : nullptr));
        };
    };
    const auto controls = [&keep, mode](const char* view) {
        return [&keep, mode, view] {
            keep(hoverReadings(std::string(view) + ", hover (" + mode + ")"));
            keep(focusReadings(std::string(view) + ", focus (" + mode + ")"));
        };
    };
    // Each of the kit's tooltips of the page, the pointer resting on its control till it shows.
    const auto readTooltips = [&](Script& script, const char* view) {
        for (std::size_t i = 0; i < 4; ++i) {
            script
                .then(
                    "a tooltip's control", [] { return tooltips().size() == 4; },
                    [i] {
                        QWidget* child = tooltips().at(i)->child();
                        QTest::mouseMove(child, child->rect().center());
                    })
                .then(
                    "the tooltip",
                    [i] {
                        const QWidget* popup = tooltips().at(i)->popup();
                        return popup && popup->isVisible();
                    },
                    read(view, [i] { return tooltips().at(i)->popup(); }));
        }
        script.then(
            "the pointer away", [] { return true; },
            [] { QTest::mouseMove(mainWindow(), QPoint(mainWindow()->width() / 2, 2)); });
    };
    const auto notice = [] {
        QWidget* shown = ks::KSNoticeArea::of(mainWindow()).currentNotice();
        return shown && shown->isVisible();
    };
    const auto aboutLogo = [] { return mainWindow()->findChild<ks::KSAbout*>()->inkWell(); };
    const auto overlay = [] { return mainWindow()->findChild<ks::SimpleRunnerApp*>()->feedbackOverlay(); };

    Script script;
    script.then(
        "the login page", [&] { return named<QLineEdit>("Username") && inMode() && dialogsInPlace(); }, read("login"));
    script.then(
        "the controls", [] { return true; }, controls("login"));
    readTooltips(script, "login, tooltip");
    script
        .then(
            "the feedback button", [] { return named("Feedback") != nullptr; },
            [] { QTest::mouseClick(named("Feedback"), Qt::LeftButton); })
        // Opened before the login, in the theme of the window before the customer's.
        .then(
            "the feedback overlay", [overlay] { return overlay()->isOpen(); },
            [&keep, mode] { keep(overlayReadings(feedbackPanel(), "feedback from login (" + mode + ")")); })
        .then(
            "closed", [] { return true; }, [overlay] { overlay()->close(); });
    script
        .then(
            "the restore view", [] { return named("Forgot password?") != nullptr; },
            [] { QTest::mouseClick(named("Forgot password?"), Qt::LeftButton); })
        .then(
            "the restore view in place", [] { return named<QLineEdit>("E-Mail") && dialogsInPlace(); },
            [] { QTest::keyClicks(named<QLineEdit>("E-Mail"), "anna@"); })
        .wait(100ms, read("restore, address half typed"))
        .then(
            "the restore view's controls", [] { return true; }, controls("restore"))
        .then(
            "back to the login view", [] { return named("Cancel") != nullptr; },
            [] { QTest::mouseClick(named("Cancel"), Qt::LeftButton); })
        .then("the login view", [] { return named<QAbstractButton>("Login") && dialogsInPlace(); });
    logIn(script, "anna", "wrong");
    script.then("the failure notice", notice)
        .wait(300ms, read("login, failure notice"))
        .then(
            "the second try", [] { return true; },
            [] {
                named<QLineEdit>("Password")->clear();
                QTest::keyClicks(named<QLineEdit>("Password"), "secret");
                QTest::mouseClick(named<QAbstractButton>("Login"), Qt::LeftButton);
            })
        .then("the runner page", [] { return onRunnerPage() && startButton(); })
        .wait(300ms, read("runner, idle"))
        .then(
            "the runner's controls", [] { return true; }, controls("runner, idle"));
    readTooltips(script, "runner, tooltip");
    script
        .then(
            "Start takes input", [] { return startButton() != nullptr; },
            [] { QTest::mouseClick(startButton(), Qt::LeftButton); })
        // Read once a bar shows both its fill and its track, whatever the machine's load makes of
        // the run's pace.
        .then(
            "a bar part filled", [] { return mainWindow() && partFilledBar(mainWindow()); }, read("runner, busy"))
        .then("the end of the run", [] { return startButton() && !named("Progress") && !filesIn(downloads()).empty(); })
        .wait(300ms, read("runner, done"))
        .then(
            "the log's current line", [] { return true; },
            [&keep, mode] { keep(currentLineReadings("runner, done (" + mode + ")")); })
        .then(
            "the about box", [] { return true; }, [aboutLogo] { QTest::mouseClick(aboutLogo(), Qt::LeftButton); })
        .then("the about box in place", [] { return aboutDialog() && aboutDialog()->isVisible() && dialogsInPlace(); })
        .wait(300ms, read("about box", [] { return static_cast<QWidget*>(aboutDialog()); }))
        .then(
            "the licences", [] { return true; },
            [] { QTest::mouseClick(aboutDialog()->licencesButton()->button(), Qt::LeftButton); })
        .then("the licences shown", [] { return aboutDialog()->showsLicences(); })
        .wait(100ms, read("about box, licences", [] { return static_cast<QWidget*>(aboutDialog()); }))
        .then(
            "closed", [] { return true; }, [] { QTest::keyClick(aboutDialog(), Qt::Key_Escape); })
        .then(
            "the feedback button", [] { return aboutDialog() == nullptr && named("Feedback") != nullptr; },
            [] { QTest::mouseClick(named("Feedback"), Qt::LeftButton); })
        // The page under the overlay's shade is out of use; the overlay's panel counts, with a note
        // longer than its box.
        .then(
            "the feedback overlay", [overlay] { return overlay()->isOpen(); },
            [] {
                QStringList lines;
                for (int line = 1; line <= 60; ++line)
                    lines << QString("Line %1 of the note.").arg(line);
                feedbackPanel()->findChild<QPlainTextEdit*>()->setPlainText(lines.join('\n'));
            })
        .wait(100ms, [&keep, mode] { keep(overlayReadings(feedbackPanel(), "feedback from runner (" + mode + ")")); })
        .then(
            "a tooltip of the overlay", [] { return true; },
            [overlay] {
                for (const QWidget* button : overlay()->findChildren<QPushButton*>()) {
                    if (button->isVisible() && !button->toolTip().isEmpty()) {
                        QToolTip::showText(button->mapToGlobal(button->rect().center()), button->toolTip(),
                                           const_cast<QWidget*>(button));
                        return;
                    }
                }
                ADD_FAILURE() << "no button of the overlay has a tooltip";
            })
        .then(
            "Qt's tooltip", [] { return qtTooltip() != nullptr; }, read("feedback, tooltip", qtTooltip))
        .then(
            "navigate", [] { return true; },
            [] {
                QToolTip::hideText();
                QTest::mouseClick(mainWindow()->findChild<QPushButton*>("feedbackNavigate"), Qt::LeftButton);
            })
        .then(
            "the overlay's bar",
            [] {
                const QWidget* bar = mainWindow()->findChild<QWidget*>("feedbackNavigateBar");
                return bar && bar->isVisible();
            },
            [&keep, mode] {
                keep(overlayReadings(mainWindow()->findChild<QWidget*>("feedbackNavigateBar"),
                                     "feedback, navigate bar (" + mode + ")"));
            })
        .then(
            "closed", [] { return true; }, [overlay] { overlay()->close(); });
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
    expectLegible(readings);
    // Each view was read, and what it shows: the footer's icons, the runner's log and trail, the
    // bars' fills, the fields' borders, the focus marks, the tooltips and the login's failure notice.
    for (const char* view : {"login (", "restore", "failure notice", "idle", "busy", "done", "about box", "hover",
                             "focus", "login, tooltip", "runner, tooltip", "feedback, tooltip"}) {
        EXPECT_TRUE(std::ranges::any_of(readings, [view](const Legibility& entry) {
            return entry.view.find(view) != std::string::npos;
        })) << view;
    }
    for (const char* element : {"KSLogViewerList", "StepTrail", "KSIcon", "QComboBox", "HeaderIcon", "fill on card",
                                "fill on track", "border", "focus mark", "KSTooltipPopup \"Feedback\"", "QTipLabel",
                                "Supply valid credentials...", "START PROCESSING"}) {
        EXPECT_TRUE(std::ranges::any_of(readings, [element](const Legibility& entry) {
            return entry.element.find(element) != std::string::npos;
        })) << element;
    }
    // Disabled controls are read and shown too, with no floor: the language picker while a run is
    // busy, RESTORE before an address is whole.
    for (const char* element : {"QComboBox \"Language\"", "ks::KSText \"RESTORE\""}) {
        EXPECT_TRUE(std::ranges::any_of(readings, [element](const Legibility& entry) {
            return entry.element == element && !entry.floor.ratio;
        })) << element;
    }
    // The feedback panel before the login and after it (the window's theme then is the customer's),
    // its bar, and the scroll bars' thumbs: of the log and of the licences. A pen is a button
    // without a text, read by its edge and its ring.
    const struct
    {
        const char* view;
        const char* begins;
        const char* ends;
    } places[] = {
        {"feedback from login", "QPushButton \"Submit\"", "\"Submit\""},
        {"feedback from login", "QPushButton \"Draw\"", "selected against not"},
        {"feedback from login", "QPushButton \"Navigate\"", "boundary"},
        {"feedback from login", "QPlainTextEdit", "boundary"},
        {"feedback from login", "QAbstractButton", "boundary"},
        {"feedback from login", "QAbstractButton", "selected against not"},
        {"feedback from runner", "QPushButton \"Submit\"", "\"Submit\""},
        {"feedback from runner", "QPushButton \"Draw\"", "selected against not"},
        {"feedback from runner", "ks::KSScrollbar", "thumb on groove"},
        {"feedback, navigate bar", "QPushButton \"Draw\"", "boundary"},
        {"runner, done", "ks::KSScrollbar", "thumb on groove"},
        {"about box, licences", "ks::KSScrollbar", "thumb on groove"},
    };
    for (const auto& place : places) {
        EXPECT_TRUE(std::ranges::any_of(readings,
                                        [&place](const Legibility& entry) {
                                            return entry.view.find(place.view) != std::string::npos
                                                && entry.element.starts_with(place.begins)
                                                && entry.element.ends_with(place.ends);
                                        }))
            << place.view << ": " << place.begins << " … " << place.ends;
    }
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, LegibilityEndToEnd, ::testing::Values("light", "dark"));

namespace
{

// The views of the window that a user reads or works: every text and icon, and every control the
// keyboard reaches.
bool isControl(const QWidget* widget)
{
    return !inksOf(widget).empty() || (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// What lies over the page by design (the progress card while busy, a notice) and what is no view of
// its own (a focus mark): left out of the search for views drawn over each other.
bool laidOver(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const ks::WorkerProgress*>(w) || qobject_cast<const ks::KSFocusMark*>(w))
            return true;
        if (QWidget* notice = ks::KSNoticeArea::of(w).currentNotice(); notice && notice->isAncestorOf(widget))
            return true;
    }
    return false;
}

// The window keeps within the screen's free area; each control lies inside it, apart from every
// other (a view within another is no overlap), and each text that wraps shows all its lines.
void expectAWholeLayout(const std::string& page)
{
    ks::SimpleRunnerWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window->frameGeometry()))
        << page << ": the window " << ::testing::PrintToString(window->frameGeometry()) << " leaves the screen "
        << ::testing::PrintToString(screen);
    std::vector<std::pair<const QWidget*, QRect>> controls;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || !isControl(widget) || widget->size().isEmpty())
            continue;
        const QRect place(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        EXPECT_TRUE(screen.contains(place) && window->geometry().contains(place))
            << page << ": " << describe(widget) << " at " << ::testing::PrintToString(place) << " is off the screen";
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << page << ": " << describe(widget) << " is cut";
        }
        if (!laidOver(widget))
            controls.emplace_back(widget, place);
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const auto& [a, aPlace] = controls[i];
            const auto& [b, bPlace] = controls[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            EXPECT_FALSE(aPlace.intersects(bPlace))
                << page << ": " << describe(a) << " " << ::testing::PrintToString(aPlace) << " and " << describe(b)
                << " " << ::testing::PrintToString(bPlace) << " lie over each other";
        }
    }
}

// The notice on show in the main window, or null.
QWidget* noticeOnShow()
{
    return ks::KSNoticeArea::of(mainWindow()).currentNotice();
}

// The text of the notice on show, all its labels in a row; empty while none shows.
QString noticeText()
{
    QWidget* notice = noticeOnShow();
    if (!notice)
        return {};
    QStringList texts;
    for (const QLabel* label : notice->findChildren<QLabel*>())
        texts << label->text();
    texts.removeAll(QString());
    return texts.join(' ');
}

// Where the control with the focus shows, with its focus mark round it, in the window.
QRect focusedPlace()
{
    const QWidget* shown = shownControl(QApplication::focusWidget());
    return QRect(shown->mapTo(mainWindow(), QPoint(0, 0)), shown->size()).adjusted(-4, -4, 4, 4);
}

// The notice on show leaves the control with the focus, and its focus mark, in view.
void expectTheFocusInView(const std::string& where)
{
    ASSERT_NE(QApplication::focusWidget(), nullptr) << where;
    ASSERT_NE(noticeOnShow(), nullptr) << where << ": the notice ended";
    EXPECT_FALSE(noticeOnShow()->geometry().intersects(focusedPlace()))
        << where << ": the notice " << ::testing::PrintToString(noticeOnShow()->geometry()) << " covers "
        << QApplication::focusWidget()->accessibleName().toStdString() << " at "
        << ::testing::PrintToString(focusedPlace());
    EXPECT_TRUE(mainWindow()->rect().contains(noticeOnShow()->geometry())) << where;
}

// Tab from Start round the whole page while the notice after the run shows: it stays, and covers
// no control as the focus reaches it.
void expectTheReadyNoticeClearOfEveryTabStop(const std::string& page)
{
    ASSERT_EQ(noticeText(), "Ready...") << page;
    QWidget* first = nullptr;
    for (int tab = 0; tab < 40; ++tab) {
        press(Qt::Key_Tab);
        QWidget* control = QApplication::focusWidget();
        if (!control || control == first)
            break;
        first = first ? first : control;
        expectTheFocusInView(page + ", the focus on " + control->accessibleName().toStdString());
    }
}

} // namespace

// On the screen this run has (1920 by 1080, or the size KS_TEST_SCREEN gives), the login page and the
// runner page, idle, busy and done, are whole.
TEST_F(ApplicationEndToEnd, EveryControlStaysOnTheScreenApartFromTheOthers)
{
    replyDelay = 40ms;
    Script script;
    script.then(
        "the login page", [] { return named<QLineEdit>("Username") && dialogsInPlace(); },
        [] { expectAWholeLayout("login"); });
    logIn(script, "anna", "secret");
    script.then("the runner page", [] { return onRunnerPage() && startButton(); })
        .wait(200ms, [] { expectAWholeLayout("runner, idle"); })
        .then(
            "Start takes input", [] { return startButton() != nullptr; },
            [] { QTest::mouseClick(startButton(), Qt::LeftButton); })
        .then("the run under way", [] { return named("Progress") != nullptr; })
        .wait(300ms, [] { expectAWholeLayout("runner, busy"); })
        .then("the end of the run", [] { return startButton() && !named("Progress") && !filesIn(downloads()).empty(); })
        .wait(200ms, [] {
            expectAWholeLayout("runner, done");
            grab(("screen_" + std::to_string(mainWindow()->width()) + "x" + std::to_string(mainWindow()->height()))
                     .c_str());
            expectTheReadyNoticeClearOfEveryTabStop("runner, done");
        });
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
}

// A 1920 by 1080 screen at 150 % leaves 1280 by 672 logical pixels above a task bar; 1024 by 600 is
// the least the window is laid out for. The test above runs again on a screen of each size.
TEST(SmallScreens, TheWindowFitsAndEveryControlStaysOnTheScreen)
{
    for (const char* size : {"1280x672", "1024x600"}) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KS_TEST_SCREEN", size);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=ApplicationEndToEnd.EveryControlStaysOnTheScreenApartFromTheOthers"});
        ASSERT_TRUE(child.waitForFinished(240000)) << size << ": the run did not end";
        const std::string output = child.readAll().toStdString();
        EXPECT_EQ(child.exitCode(), 0) << size << "\n" << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << size << "\n" << output;
    }
}

namespace
{

// The parts of a page, in the order the eye reads them.
enum class PagePart
{
    header,
    content,
    footer,
};

PagePart partOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const ks::AppBar*>(w))
            return PagePart::header;
        if (qobject_cast<const ks::FooterBar*>(w))
            return PagePart::footer;
    }
    return PagePart::content;
}

// Tab, round the whole page once from where the focus is: the parts of the stops, from the first
// stop in the header on.
std::vector<PagePart> tabRound(std::vector<std::string>& names)
{
    std::vector<const QWidget*> stops;
    for (int tab = 0; tab < 40; ++tab) {
        press(Qt::Key_Tab);
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || std::ranges::find(stops, focus) != stops.end())
            break;
        stops.push_back(focus);
    }
    const auto firstHeader
        = std::ranges::find_if(stops, [](const QWidget* stop) { return partOf(stop) == PagePart::header; });
    std::rotate(stops.begin(), firstHeader, stops.end());
    std::vector<PagePart> parts;
    for (const QWidget* stop : stops) {
        parts.push_back(partOf(stop));
        names.push_back(describe(stop));
    }
    return parts;
}

void expectTabToReadTheWayTheEyeDoes(const char* page)
{
    std::vector<std::string> names;
    const std::vector<PagePart> parts = tabRound(names);
    EXPECT_TRUE(std::ranges::is_sorted(parts)) << page << ": " << ::testing::PrintToString(names);
    for (PagePart part : {PagePart::header, PagePart::content, PagePart::footer}) {
        EXPECT_NE(std::ranges::find(parts, part), parts.end())
            << page << ": Tab reaches part " << static_cast<int>(part) << " " << ::testing::PrintToString(names);
    }
}

} // namespace

TEST_F(ApplicationEndToEnd, TabRunsThroughHeaderContentAndFooterInTheOrderTheyAreRead)
{
    Script script;
    script.then(
        "the login page",
        [] { return named<QLineEdit>("Username") && QApplication::activeWindow() == mainWindow() && dialogsInPlace(); },
        [] { expectTabToReadTheWayTheEyeDoes("login"); });
    script
        .then(
            "the restore view", [] { return named("Forgot password?") != nullptr; },
            [] { QTest::mouseClick(named("Forgot password?"), Qt::LeftButton); })
        .then(
            "the restore view in place", [] { return named<QLineEdit>("E-Mail") && dialogsInPlace(); },
            [] { expectTabToReadTheWayTheEyeDoes("restore"); })
        .then(
            "back to the login view", [] { return named("Cancel") != nullptr; },
            [] { QTest::mouseClick(named("Cancel"), Qt::LeftButton); });
    logIn(script, "anna", "secret");
    script.then(
        "the runner page", [] { return onRunnerPage() && startButton() && startButton()->hasFocus(); },
        [] { expectTabToReadTheWayTheEyeDoes("runner"); });
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
}

namespace
{

// One control as a screen reader is to find it, named in English and in Dutch (the same when no
// Dutch name is given).
struct Control
{
    QAccessible::Role role;
    QString english;
    QString dutch{};
    // It says what it does (or, for a field, what goes into it).
    bool described = false;
    // A toggle, and whether it is checked.
    std::optional<bool> checked{};
    bool enabled = true;
};

bool pressable(QAccessibleInterface* iface)
{
    QAccessibleActionInterface* actions = iface->actionInterface();
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// Presses a control as a screen reader does, through its Press action.
void pressAsAReader(QAccessibleInterface* iface)
{
    ASSERT_NE(iface, nullptr);
    ASSERT_TRUE(pressable(iface)) << iface->text(QAccessible::Name).toStdString();
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Puts `text` into a field as assistive technology does, through the field's editable text.
void typeAsAReader(QAccessibleInterface* iface, const QString& text)
{
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->editableTextInterface(), nullptr);
    iface->editableTextInterface()->replaceText(0, iface->textInterface()->characterCount(), text);
}

// The interfaces of the window `top` as a screen reader walks them.
std::vector<QAccessibleInterface*> readableParts(QWidget* top)
{
    std::vector<QAccessibleInterface*> parts;
    walkAccessible(QAccessible::queryAccessibleInterface(top),
                   [&](QAccessibleInterface* iface) { parts.push_back(iface); });
    return parts;
}

// The tree of the window `top` as a screen reader meets it: every part that takes input (the focus
// or a press) is named and more than a filler, and each control of `expected` is there with its
// role, name, description and state.
void expectControls(const std::string& page, QWidget* top, const std::vector<Control>& expected, bool dutch = false)
{
    SCOPED_TRACE(page + (dutch ? " in Dutch" : ""));
    ASSERT_NE(top, nullptr);
    const auto parts = readableParts(top);
    for (QAccessibleInterface* iface : parts) {
        if (!iface->state().focusable && !pressable(iface))
            continue;
        const std::string what = iface->object() ? iface->object()->metaObject()->className() : "a painted part";
        EXPECT_NE(iface->role(), QAccessible::Client) << what << " takes input but is read as a filler";
        EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty()) << what << " (role " << iface->role() << ") is unnamed";
    }
    for (const Control& control : expected) {
        const QString name = dutch && !control.dutch.isEmpty() ? control.dutch : control.english;
        const auto found = std::find_if(parts.begin(), parts.end(), [&](QAccessibleInterface* iface) {
            return iface->role() == control.role && iface->text(QAccessible::Name) == name;
        });
        if (found == parts.end()) {
            ADD_FAILURE() << "no part of role " << control.role << " named \"" << name.toStdString() << "\"";
            continue;
        }
        const QAccessible::State state = (*found)->state();
        if (control.described) {
            EXPECT_FALSE((*found)->text(QAccessible::Description).isEmpty()) << name.toStdString();
        }
        EXPECT_EQ(bool(state.checkable), control.checked.has_value()) << name.toStdString();
        if (control.checked) {
            EXPECT_EQ(bool(state.checked), *control.checked) << name.toStdString();
        }
        EXPECT_EQ(!state.disabled, control.enabled) << name.toStdString();
        if (control.role == QAccessible::Button && control.enabled) {
            EXPECT_TRUE(pressable(*found)) << name.toStdString();
        }
    }
}

// The steps of the trail as a screen reader reads them; the last one is the current one.
void expectTheTrail(const QStringList& first, const QString& last)
{
    QAccessibleInterface* trail = accessible(QAccessible::List, "Steps");
    ASSERT_NE(trail, nullptr);
    ASSERT_GE(trail->childCount(), first.size() + 1);
    for (int i = 0; i < trail->childCount(); ++i) {
        QAccessibleInterface* step = trail->child(i);
        const bool current = i == trail->childCount() - 1;
        EXPECT_EQ(step->role(), QAccessible::ListItem);
        if (i < first.size()) {
            EXPECT_EQ(step->text(QAccessible::Name), first[i]);
        }
        EXPECT_EQ(bool(step->state().selected), current) << i;
        EXPECT_EQ(step->text(QAccessible::Description), current ? "Current step" : "") << i;
        EXPECT_EQ(trail->indexOfChild(step), i);
    }
    EXPECT_EQ(trail->child(trail->childCount() - 1)->text(QAccessible::Name), last);
}

// Whether Start, named `name` in the window's language, shows on the runner page and takes input.
bool startTakesInput(const QString& name)
{
    QAccessibleInterface* start = ks::currentRouteName() == "/runner" ? accessible(QAccessible::Button, name) : nullptr;
    return start && !start->state().disabled;
}

// The part of the open about box with `role` and `name`, or null.
QAccessibleInterface* aboutPart(QAccessible::Role role, const QString& name)
{
    for (QAccessibleInterface* iface : readableParts(aboutDialog())) {
        if (iface->role() == role && iface->text(QAccessible::Name) == name)
            return iface;
    }
    return nullptr;
}

// Whether the keyboard focus is on the control named `name`.
bool focusOn(const QString& name)
{
    return QApplication::focusWidget() && QApplication::focusWidget()->accessibleName() == name;
}

// Opens the about box from its logo, named `name`, as a keyboard user does: Tab brings the focus to
// it, Enter opens the box.
std::function<void()> openAboutFromTheLogo(const QString& name)
{
    return [name] {
        QWidget* logo = named(name);
        ASSERT_NE(logo, nullptr);
        logo->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
    };
}

// Whether the about box has closed and the keyboard is back in the window, on the control named
// `name`.
std::function<bool()> focusBackOn(const QString& name)
{
    return [name] { return !aboutDialog() && QApplication::activeWindow() == mainWindow() && focusOn(name); };
}

} // namespace

// A screen reader walking the program finds every control of the login page, the runner page while
// a run is under way and after it, the feedback overlay and the about box, each with its role, its
// name in the window's language (whenever that was switched: before the login or after it) and its
// state; it can press them; it hears the log busy while a run fills it; and it is told the notices (a
// failed login, the end of a run, a feedback that was not sent) as they show. The about box, closed
// with its button or Escape, gives the keyboard back to the logo that opened it.
TEST_F(ApplicationEndToEnd, AScreenReaderFindsEveryControlNamedAndPressableAndHearsTheNotices)
{
    fixture = TesselFixture::readDocument(KORVEL_DEMO_FIXTURE);
    // Slow enough for the run to be read while it is under way, on any machine.
    replyDelay = 60ms;
    ks::testing::ScreenReaderEvents heard;
    // Feedback mails go where nothing listens.
    ks::FeedbackMail::setServer(ks::SmtpServer{"127.0.0.1", ks::testing::LoopbackListener::unusedPort(), {}, 2s, 2s});

    const QString title = QStringLiteral("KORVEL - shop duplicates (Tessel 3.0)");
    const std::vector<Control> header{
        {QAccessible::Window, title},
        {QAccessible::ComboBox, "Language", "Taal"},
        {QAccessible::CheckBox, "Dark mode", "Donkere modus", true, false},
    };
    const std::vector<Control> footer{
        {QAccessible::Button, "About " + title, "Over " + title, true},
        {QAccessible::Button, "Package page", "Pakketpagina", true},
        {QAccessible::Button, "Feedback", "Feedback", true},
        {QAccessible::Graphic, "Network configuration", "Netwerkconfiguratie", true},
    };
    const auto page = [&](std::vector<Control> controls) {
        controls.insert(controls.end(), header.begin(), header.end());
        controls.insert(controls.end(), footer.begin(), footer.end());
        return controls;
    };
    const std::vector<Control> login = page({
        {QAccessible::EditableText, "Username", "Gebruikersnaam", true},
        {QAccessible::EditableText, "Password", "Wachtwoord", true},
        {QAccessible::Button, "Forgot password?", "Wachtwoord vergeten?"},
        {QAccessible::Button, "Login", "Inloggen"},
    });
    const std::vector<Control> restore = page({
        {QAccessible::EditableText, "Username", "Gebruikersnaam", true},
        {QAccessible::EditableText, "E-Mail", "E-Mail", true},
        {QAccessible::Button, "Cancel", "Annuleren", true},
        // Disabled until an e-mail address is given.
        {QAccessible::Button, "Restore", "Herstellen", false, {}, false},
    });
    std::vector<Control> busy = page({
        {QAccessible::List, "Log", "Logboek"},
        {QAccessible::List, "Steps", "Stappen"},
        {QAccessible::Grouping, "Progress", "Voortgang"},
        {QAccessible::ProgressBar, "Overall progress", "Totale voortgang"},
    });
    // While busy the language cannot be changed.
    for (Control& control : busy)
        control.enabled = control.role != QAccessible::ComboBox;
    // Before a run, without the trail, which shows only what an earlier run of the process left.
    const std::vector<Control> idle = page({
        {QAccessible::List, "Log", "Logboek"},
        {QAccessible::Button, "Start processing", "Start verwerking"},
    });
    const std::vector<Control> done = page({
        {QAccessible::List, "Log", "Logboek"},
        {QAccessible::List, "Steps", "Stappen"},
        {QAccessible::Button, "Start processing", "Start verwerking"},
    });
    const std::vector<Control> overlay{
        // One choice of two: radio buttons, the mode in use checked.
        {QAccessible::RadioButton, "Navigate", "Navigeren", true, false},
        {QAccessible::RadioButton, "Draw", "Tekenen", true, true},
        // The pens by their colours alone, the one in use checked.
        {QAccessible::RadioButton, "Red", "Rood", false, true},
        {QAccessible::RadioButton, "Green", "Groen", false, false},
        {QAccessible::RadioButton, "Blue", "Blauw", false, false},
        {QAccessible::RadioButton, "Yellow", "Geel", false, false},
        {QAccessible::RadioButton, "Black", "Zwart", false, false},
        {QAccessible::Button, "Undo", "Ongedaan maken"},
        {QAccessible::Button, "Clear", "Wissen"},
        {QAccessible::EditableText, "What would you like to tell us?", "Wat wilt u ons vertellen?"},
        {QAccessible::Button, "Close", "Sluiten"},
        {QAccessible::Button, "Submit", "Versturen"},
        {QAccessible::Graphic, "Screenshot", "Schermafdruk", true},
    };
    const std::vector<Control> about{
        {QAccessible::Dialog, "About " + title, "Over " + title},
        {QAccessible::Button, "Close", "Sluiten", true},
        {QAccessible::Button, "Licences", "Licenties", true},
    };
    // The licences shown: a stop of the Tab key, a read-only text whose lines the keys go through.
    std::vector<Control> licences = about;
    licences.push_back({QAccessible::EditableText, "Licence texts", "Licentieteksten"});
    const auto speak = [](const char* language) {
        return
            [language] { ks::read<ks::KSLocaleModel>(mainWindow()->findChild<ks::KSAbout*>())->setLocale(language); };
    };
    const auto darkMode = [] { return accessible(QAccessible::CheckBox, "Dark mode"); };
    const auto checkedEvents = [&heard] { return heard.checkedChanges("Dark mode"); };
    const auto logBusy = [] {
        QAccessibleInterface* log = accessible(QAccessible::List, "Log");
        return log && log->state().busy;
    };
    // Where in what the reader was told a notification whose name begins with `text` first showed.
    const auto toldAt = [&heard](const QString& text) {
        const auto& events = heard.events();
        return std::find_if(events.begin(), events.end(),
                            [&](const auto& event) {
                                return event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification
                                    && event.name.startsWith(text);
                            })
            - events.begin();
    };
    const auto busyChanges = [&heard] {
        return std::count_if(heard.events().begin(), heard.events().end(), [](const auto& event) {
            return event.type == QAccessible::StateChanged && event.changed.busy && event.name == "Log";
        });
    };
    // The log's lines told as the focused item, as the keys walk them.
    const auto linesHeard = [&heard] {
        std::vector<QString> names;
        for (const auto& event : heard.events()) {
            if (event.type == QAccessible::Focus && event.role == QAccessible::ListItem)
                names.push_back(event.name);
        }
        return names;
    };
    const auto focusTheLog = [] { mainWindow()->findChild<ks::KSLogViewerList*>()->setFocus(Qt::TabFocusReason); };
    std::size_t heardBefore = 0;

    Script script;
    script
        .then(
            "the login page", [] { return named<QLineEdit>("Username") && dialogsInPlace(); },
            [&] {
                expectControls("the login page", mainWindow(), login);
                pressAsAReader(accessible(QAccessible::Button, "Forgot password?"));
            })
        .then(
            "the restore view", [] { return accessible(QAccessible::Button, "Cancel") && dialogsInPlace(); },
            [&] {
                expectControls("the restore view", mainWindow(), restore);
                pressAsAReader(accessible(QAccessible::Button, "Cancel"));
            })
        // The toggle, pressed by the reader, is checked while the window is dark, and says so.
        .then(
            "dark mode pressed", [darkMode] { return darkMode() && accessible(QAccessible::Button, "Login"); },
            [darkMode] { pressAsAReader(darkMode()); })
        .then(
            "dark", [darkMode, checkedEvents] { return darkMode()->state().checked && checkedEvents() == 1; },
            [darkMode] { pressAsAReader(darkMode()); })
        .then("light again", [darkMode, checkedEvents] { return !darkMode()->state().checked && checkedEvents() == 2; })
        .then(
            "Dutch", [] { return true; }, speak("nl_NL"))
        .then(
            "the login page in Dutch", [] { return accessible(QAccessible::Button, "Inloggen") != nullptr; },
            [&] {
                expectControls("the login page", mainWindow(), login, true);
                typeAsAReader(accessible(QAccessible::EditableText, "Gebruikersnaam"), "demo");
                typeAsAReader(accessible(QAccessible::EditableText, "Wachtwoord"), "wrong");
                pressAsAReader(accessible(QAccessible::Button, "Inloggen"));
            })
        .then(
            "the failed login told in Dutch", [&heard] { return heard.announced("Voer valide inlog gegevens in..."); },
            // Logged in while Dutch: the runner page is built after the switch.
            [] {
                typeAsAReader(accessible(QAccessible::EditableText, "Wachtwoord"), "demo");
                pressAsAReader(accessible(QAccessible::Button, "Inloggen"));
            })
        .then(
            "the runner page in Dutch", [] { return startTakesInput("Start verwerking"); },
            [&] { expectControls("the runner page, logged in in Dutch", mainWindow(), idle, true); })
        .then(
            "English again", [] { return true; }, speak("en_US"))
        .then(
            "Start takes input", [] { return startTakesInput("Start processing"); },
            [&] {
                expectControls("the runner page, switched to English", mainWindow(), idle);
                EXPECT_FALSE(logBusy()) << "no run under way";
                pressAsAReader(accessible(QAccessible::Button, "Start processing"));
            })
        .then(
            "the run under way, past its first steps",
            [] {
                QAccessibleInterface* trail = accessible(QAccessible::List, "Steps");
                return named("Progress") && trail && trail->childCount() >= 2;
            },
            [&] {
                expectControls("the runner page, busy", mainWindow(), busy);
                EXPECT_EQ(accessible(QAccessible::Button, "Start processing"), nullptr) << "no Start while busy";
                expectTheTrail({"Start"}, accessible(QAccessible::List, "Steps")->child(1)->text(QAccessible::Name));
                EXPECT_TRUE(logBusy()) << "the log is busy while the run fills it";
                EXPECT_EQ(busyChanges(), 1) << "the reader heard it become busy";
            })
        .then(
            "the end of the run",
            [&heard] { return startButton() && !named("Progress") && heard.announced("Ready..."); },
            [&] {
                expectControls("the runner page, done", mainWindow(), done);
                expectTheTrail({"Start"}, "Ready");
                EXPECT_FALSE(logBusy()) << "the log is done";
                EXPECT_EQ(busyChanges(), 2) << "the reader heard it done";
                // How the run went and where its report is, by name and folder, told before "Ready...".
                const auto report = theReport();
                ASSERT_TRUE(report);
                const QString outcome = "Completed with errors. The report "
                    + QString::fromStdString(report->filename().string()) + " is in the folder Downloads.";
                EXPECT_TRUE(heard.announced(outcome)) << outcome.toStdString();
                EXPECT_LT(toldAt(outcome), toldAt("Ready..."));
                heardBefore = linesHeard().size();
                focusTheLog();
            })
        // Reached by the keyboard, the log's newest line is told; Up tells the one above it, past the
        // "." between them.
        .then(
            "the newest line told", [&] { return linesHeard().size() > heardBefore; },
            [&] {
                EXPECT_TRUE(readAs(linesHeard().back(), "Error, Completed with errors"))
                    << linesHeard().back().toStdString();
                press(Qt::Key_Up);
                ASSERT_EQ(linesHeard().size(), heardBefore + 2);
                EXPECT_TRUE(readAs(linesHeard().back(), R"(Ready \(\d+:\d\d:\d\d\.\d{6}\))"))
                    << linesHeard().back().toStdString();
                pressAsAReader(accessible(QAccessible::Button, "Feedback"));
            })
        .then(
            "the feedback overlay",
            [] { return mainWindow()->findChild<ks::SimpleRunnerApp*>()->feedbackOverlay()->isOpen(); },
            [&] {
                expectControls("the feedback overlay", mainWindow(), overlay);
                // Draw, toggled by the reader as Qt offers it, goes on drawing and says so.
                QAccessibleInterface* draw = accessible(QAccessible::RadioButton, "Draw");
                ASSERT_NE(draw, nullptr);
                draw->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
                EXPECT_TRUE(draw->state().checked);
                EXPECT_EQ(mainWindow()->findChild<ks::SimpleRunnerApp*>()->feedbackOverlay()->mode(),
                          ks::UserFeedbackOverlay::Mode::draw);
                auto* note = qobject_cast<QPlainTextEdit*>(
                    accessible(QAccessible::EditableText, "What would you like to tell us?")->object());
                ASSERT_NE(note, nullptr);
                note->setPlainText("Start does nothing.");
                pressAsAReader(accessible(QAccessible::Button, "Submit"));
            })
        .then(
            "the feedback not sent told", [&heard] { return heard.announced("Your feedback was not sent: "); },
            openAboutFromTheLogo("About " + title))
        .then(
            "the about box", [] { return aboutDialog() != nullptr; },
            [&] {
                expectControls("the about box", aboutDialog(), about);
                pressAsAReader(aboutPart(QAccessible::Button, "Licences"));
            })
        .then(
            "the licences", [] { return aboutDialog() && aboutDialog()->showsLicences(); },
            [&] {
                expectControls("the about box's licences", aboutDialog(), licences);
                pressAsAReader(aboutPart(QAccessible::Button, "Close"));
            })
        .then("the about box closed, the focus back on its logo", focusBackOn("About " + title),
              [] { press(Qt::Key_Tab); })
        .then("Tab going on from there", [] { return focusOn("Package page"); })
        // Switched after the login, and back again: every name follows.
        .then(
            "Dutch again", [] { return true; }, speak("nl_NL"))
        .then(
            "the runner page in Dutch again", [] { return startTakesInput("Start verwerking"); },
            [&] {
                expectControls("the runner page, done", mainWindow(), done, true);
                heardBefore = linesHeard().size();
                focusTheLog();
            })
        // The line read before is told again as the focus comes back; the kinds read in Dutch.
        .then(
            "the log's current line told in Dutch", [&] { return linesHeard().size() > heardBefore; },
            [&] {
                EXPECT_TRUE(readAs(linesHeard().back(), R"(Ready \(.*\))")) << linesHeard().back().toStdString();
                press(Qt::Key_Down);
                ASSERT_EQ(linesHeard().size(), heardBefore + 2);
                EXPECT_TRUE(readAs(linesHeard().back(), "Fout, Completed with errors"))
                    << linesHeard().back().toStdString();
                pressAsAReader(accessible(QAccessible::Button, "Feedback"));
            })
        .then(
            "the feedback overlay in Dutch",
            [] { return mainWindow()->findChild<ks::SimpleRunnerApp*>()->feedbackOverlay()->isOpen(); },
            [&] {
                expectControls("the feedback overlay", mainWindow(), overlay, true);
                press(Qt::Key_Escape);
            })
        .then(
            "the feedback overlay closed",
            [] { return !mainWindow()->findChild<ks::SimpleRunnerApp*>()->feedbackOverlay()->isOpen(); },
            openAboutFromTheLogo("Over " + title))
        .then(
            "the about box in Dutch", [] { return aboutDialog() != nullptr; },
            [&] { pressAsAReader(aboutPart(QAccessible::Button, "Licenties")); })
        .then(
            "the licences in Dutch", [] { return aboutDialog() && aboutDialog()->showsLicences(); },
            [&] {
                expectControls("the about box's licences", aboutDialog(), licences, true);
                ASSERT_TRUE(aboutDialog()->isAncestorOf(QApplication::focusWidget())) << "the box has the keyboard";
                press(Qt::Key_Escape);
            })
        .then("the about box closed with Escape, the focus back on its logo", focusBackOn("Over " + title),
              [] { press(Qt::Key_Tab); })
        .then("Tab going on from there in Dutch", [] { return focusOn("Pakketpagina"); });
    run(script);
    ks::FeedbackMail::setServer(std::nullopt);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
    // The failed login was told in the window's language, not in another.
    EXPECT_FALSE(heard.announced("Supply valid credentials..."));
}

namespace
{

// Every text the window shows or gives screen readers, once each, sorted: what its labels, field
// hints, tooltips, language picker and notices read, and the names and descriptions of what is
// visible.
QStringList textsShown()
{
    ks::SimpleRunnerWindow* window = mainWindow();
    QStringList texts;
    const auto add = [&texts](const QString& text) {
        if (!text.trimmed().isEmpty() && !texts.contains(text))
            texts << text;
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            add(label->text());
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            add(edit->placeholderText());
        if (const auto* box = qobject_cast<const QComboBox*>(widget))
            add(box->currentText());
        if (const auto* tooltip = qobject_cast<const ks::KSTooltip*>(widget))
            add(tooltip->message());
        add(widget->accessibleName());
        add(widget->accessibleDescription());
    }
    texts.sort();
    return texts;
}

// The window shows the texts `expected` and no other: each one missing and each one too many fails.
void expectTexts(const std::string& view, const QStringList& expected)
{
    const QStringList shown = textsShown();
    for (const QString& text : expected)
        EXPECT_TRUE(shown.contains(text)) << view << ": \"" << text.toStdString() << "\" is missing";
    for (const QString& text : shown)
        EXPECT_TRUE(expected.contains(text)) << view << ": \"" << text.toStdString() << "\" shows too";
}

// The app bar of the page the window shows.
ks::AppBar* pageBar()
{
    QWidget* page = ks::navigatorKey->currentWidget();
    return page ? page->findChild<ks::AppBar*>() : nullptr;
}

// The language picker of the page's header.
QComboBox* headerPicker()
{
    return pageBar() ? pageBar()->findChild<QComboBox*>() : nullptr;
}

// What the page's bar shows: the title row of three (the header icon of the title, a gap of 20, the
// title), the dark-mode toggle at its end, `endPadding` in from the bar's edge, and whether the
// header's views stand in the page's own theme.
void expectTheBar(const char* page, int endPadding, bool inThePagesTheme)
{
    SCOPED_TRACE(page);
    const QString title = QStringLiteral("KORVEL - shop duplicates (Tessel 3.0)");
    ks::AppBar* bar = pageBar();
    ASSERT_NE(bar, nullptr);
    const auto* icon = bar->title()->findChild<ks::HeaderIcon*>(QString(), Qt::FindDirectChildrenOnly);
    const auto* text = bar->title()->findChild<ks::KSText*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(icon && text);
    EXPECT_EQ(icon->title(), title);
    EXPECT_EQ(text->text(), title);
    EXPECT_EQ(text->geometry().left() - icon->geometry().right() - 1, 20);
    EXPECT_EQ(bar->title()->mapTo(bar, QPoint(0, 0)).x(), 16);

    const auto* toggle = bar->findChild<ks::KSDarkModeToggleButton*>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->mapTo(bar, QPoint(toggle->width(), 0)).x(), bar->width() - endPadding);
    // The toggle's own padding of 12 keeps its icon off the edge.
    const auto* moon = toggle->findChild<ks::KSIcon*>();
    EXPECT_EQ(moon->mapTo(bar, QPoint(moon->width(), 0)).x(), bar->width() - endPadding - 12);

    const ks::ThemeData& pageTheme = ks::Theme::of(ks::navigatorKey->currentWidget());
    const ks::KSButtonThemeExtension barButtons(std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, true,
                                                true);
    ASSERT_NE(pageTheme.ext<ks::KSButtonThemeExtension>(), nullptr);
    ASSERT_NE(*pageTheme.ext<ks::KSButtonThemeExtension>(), barButtons);
    for (const QWidget* view : {static_cast<const QWidget*>(headerPicker()), static_cast<const QWidget*>(toggle)}) {
        const ks::ThemeData& seen = ks::Theme::of(view);
        EXPECT_EQ(seen == pageTheme, inThePagesTheme) << view->metaObject()->className();
        ASSERT_NE(seen.ext<ks::KSButtonThemeExtension>(), nullptr);
        EXPECT_EQ(*seen.ext<ks::KSButtonThemeExtension>() == barButtons, !inThePagesTheme)
            << view->metaObject()->className();
        // Icons in the bar's foreground either way.
        EXPECT_EQ(ks::KSIconTheme::of(view).color, bar->foregroundColor());
    }
}

// A button of the real pages as the table below presses it.
struct KeyedButton
{
    std::string name;
    // Typed or chosen before, in a step of its own.
    std::function<void()> setUp;
    // The control, once it shows and takes input in the window that has the keyboard; else null.
    std::function<QWidget*()> control;
    // Noted just before the press, for `acted` to compare with.
    std::function<void()> before;
    // What shows once it acted.
    std::function<bool()> acted;
    // Back to where the next press starts.
    std::function<void()> after;
};

// `control` while the main window has the keyboard and `control` takes input, else null.
QWidget* inputIn(QWidget* window, QWidget* control)
{
    return control && QApplication::activeWindow() == window && control->isEnabled() && control->isVisibleTo(window)
        ? control
        : nullptr;
}

// Whether the login dialog shows and waits for no request.
bool loginIdle()
{
    for (const ks::KSDialog* frame : mainWindow()->findChildren<ks::KSDialog*>()) {
        if (frame->window() == mainWindow() && frame->isVisible())
            return !frame->busy();
    }
    return false;
}

ks::UserFeedbackOverlay* feedbackOverlay()
{
    return mainWindow()->findChild<ks::SimpleRunnerApp*>()->feedbackOverlay();
}

// Sends a key press and its release straight to `control`, which has no focus to take them.
void keyTo(QWidget* control, const ks::testing::PressKey& key)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key.key, key.modifiers);
        QApplication::sendEvent(control, &event);
    }
}

} // namespace

// The login page frames its dialog in the toolkit's plain scaffold and bar: the header's views end
// at the bar's edge and stand in the page's theme. The runner page keeps the kit's bar, which
// pads its end by 16 and gives the header a button theme of its own.
TEST_F(ApplicationEndToEnd, TheLoginPageHasThePlainBarAndTheRunnerPageTheKits)
{
    Script script;
    script.then(
        "the login page", [] { return named<QLineEdit>("Username") && dialogsInPlace(); },
        [] { expectTheBar("the login page", 0, true); });
    logIn(script, "anna", "secret");
    script.then(
        "the runner page", [] { return onRunnerPage() && startButton(); },
        [] { expectTheBar("the runner page", ks::KSAppBar::kEndPadding, false); });
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
}

// While the feedback overlay navigates, its bar leaves the title and the header of either page in
// view, whichever bar the page stands in.
TEST_F(ApplicationEndToEnd, TheFeedbackBarLeavesEachPagesTitleAndHeaderInView)
{
    const auto navigate = [] {
        QTest::mouseClick(named("Feedback"), Qt::LeftButton);
        QTest::mouseClick(mainWindow()->findChild<QPushButton*>("feedbackNavigate"), Qt::LeftButton);
    };
    const auto barShows = [] {
        const QWidget* bar = mainWindow()->findChild<QWidget*>("feedbackNavigateBar");
        return bar && bar->isVisible();
    };
    const auto expectClear = [](const char* page) {
        return [page] {
            SCOPED_TRACE(page);
            const auto place = [](const QWidget* widget) {
                return QRect(widget->mapTo(mainWindow(), QPoint(0, 0)), widget->size());
            };
            const QRect bar = place(mainWindow()->findChild<QWidget*>("feedbackNavigateBar"));
            const ks::AppBar* appBar = pageBar();
            ASSERT_NE(appBar, nullptr);
            EXPECT_FALSE(bar.intersects(place(appBar->title()))) << "over the title";
            for (const QWidget* control : appBar->actions())
                EXPECT_FALSE(bar.intersects(place(control))) << "over " << control->metaObject()->className();
            mainWindow()->findChild<ks::SimpleRunnerApp*>()->feedbackOverlay()->close();
        };
    };
    Script script;
    script
        .then(
            "the login page", [] { return named<QLineEdit>("Username") && dialogsInPlace() && named("Feedback"); },
            navigate)
        .then("the bar on the login page", barShows, expectClear("the login page"));
    logIn(script, "anna", "secret");
    script
        .then(
            "the runner page", [] { return onRunnerPage() && startButton() && named("Feedback"); }, navigate)
        .then("the bar on the runner page", barShows, expectClear("the runner page"));
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
}

// Every text of the login page (its title, header, dialog, footer and notices, as shown and as
// screen readers get them) follows the language picked in its header: before the first login, and
// on the login page a logout brings back after a login.
TEST_F(ApplicationEndToEnd, EveryTextOfTheLoginPageFollowsTheLanguagePickedInItsHeader)
{
    // The texts that differ in Dutch; every other one reads the same in both.
    const std::map<QString, QString> dutch{
        {"About KORVEL - shop duplicates (Tessel 3.0)", "Over KORVEL - shop duplicates (Tessel 3.0)"},
        {"Dark mode", "Donkere modus"},
        {"English", "Nederlands"},
        {"Forgot password?", "Wachtwoord vergeten?"},
        {"LOGIN", "INLOGGEN"},
        {"Language", "Taal"},
        {"Login", "Inloggen"},
        {"Network configuration", "Netwerkconfiguratie"},
        {"Opens the program's page on the package server in your browser",
         "Opent de pagina van het programma op de pakketserver in uw browser"},
        {"Package page", "Pakketpagina"},
        {"Password", "Wachtwoord"},
        {"password", "wachtwoord"},
        {"Shows the program's version, build and licences",
         "Toont de versie, de build en de licenties van het programma"},
        {"Switches the window between its light and its dark colours",
         "Wisselt het venster tussen zijn lichte en zijn donkere kleuren"},
        {"Username", "Gebruikersnaam"},
        {"username", "gebruikersnaam"},
        {"Write a note and mark up a screenshot, and send them to the maker",
         "Schrijf een notitie, markeer een schermafdruk en stuur ze naar de maker"},
    };
    const auto inDutch = [&dutch](QStringList texts) {
        for (QString& text : texts) {
            if (const auto found = dutch.find(text); found != dutch.end())
                text = found->second;
        }
        texts.sort();
        return texts;
    };
    // Picks a language in the header as a user does with the keyboard: Dutch is above English.
    const auto pick = [](Qt::Key key) {
        return [key] {
            QComboBox* picker = headerPicker();
            ASSERT_NE(picker, nullptr);
            picker->setFocus(Qt::TabFocusReason);
            QTest::keyClick(picker, key);
        };
    };
    const auto loginPage
        = [] { return ks::currentRouteName() == "/sample" && named<QLineEdit>("Username") && dialogsInPlace(); };
    QStringList english;
    Script script;
    script
        .then("the login page in English", loginPage,
              [&english] {
                  english = textsShown();
                  for (const char* text : {"Login", "Username", "Dark mode", "Language", "Package page"})
                      EXPECT_TRUE(english.contains(text)) << text;
              })
        .then(
            "Dutch picked", [] { return true; }, pick(Qt::Key_Up))
        .then("the login page in Dutch", [] { return named<QLineEdit>("Gebruikersnaam") != nullptr; })
        .wait(200ms,
              [&] {
                  expectTexts("the login page in Dutch", inDutch(english));
                  auto* password = named<QLineEdit>("Wachtwoord");
                  ASSERT_NE(password, nullptr);
                  named<QLineEdit>("Gebruikersnaam")->setFocus();
                  QTest::keyClicks(named<QLineEdit>("Gebruikersnaam"), "anna");
                  QTest::keyClicks(password, "wrong");
                  QTest::mouseClick(named<QAbstractButton>("Inloggen"), Qt::LeftButton);
              })
        .then(
            "the failure notice in Dutch", [] { return showsText("Voer valide inlog gegevens in..."); },
            [] {
                named<QLineEdit>("Wachtwoord")->clear();
                QTest::keyClicks(named<QLineEdit>("Wachtwoord"), "secret");
                QTest::mouseClick(named<QAbstractButton>("Inloggen"), Qt::LeftButton);
            })
        .then(
            "the runner page in Dutch",
            [] { return ks::currentRouteName() == "/runner" && named("Logboek") && headerPicker(); },
            pick(Qt::Key_Down))
        .then(
            "English again, logged out", [] { return startButton() && named<QAbstractButton>("Start processing"); },
            [] { ks::ServiceLocator::instance().get<ks::LocalEventBus>()->fire(ks::UserLoggedOutEvent()); })
        .then("the login page again", loginPage)
        .wait(200ms,
              [&english, pick] {
                  expectTexts("the login page again", english);
                  pick(Qt::Key_Up)();
              })
        .then("the login page again in Dutch", [] { return named<QLineEdit>("Gebruikersnaam") != nullptr; })
        .wait(200ms, [&] { expectTexts("the login page again in Dutch", inDutch(english)); });
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
}

// Every button of the login dialog, the header, the footer, the about box and Start, pressed as a
// keyboard user does with Return, keypad Enter and Space (each held until it repeats), acts once per
// press. A disabled one takes no key: Restore without an e-mail address, the language picker during
// a run.
TEST_F(ApplicationEndToEnd, EveryButtonActsOnceOnReturnKeypadEnterAndSpace)
{
    auto requests = std::make_shared<std::size_t>(0);
    auto mode = std::make_shared<ks::ThemeMode>();
    auto licencesShown = std::make_shared<bool>(false);
    const auto countRequests = [this, requests] { *requests = backEnd->requestCount(); };
    const auto oneRequestDone = [this, requests] { return backEnd->requestCount() == *requests + 1 && loginIdle(); };
    const auto namedButton = [](const char* name) { return [name] { return inputIn(mainWindow(), named(name)); }; };
    const auto retype = [](const char* field, const char* text) {
        return [field, text] {
            auto* edit = named<QLineEdit>(field);
            ASSERT_NE(edit, nullptr) << field;
            edit->clear();
            QTest::keyClicks(edit, text);
        };
    };
    const auto inAbout = [](auto part) {
        return [part]() -> QWidget* { return aboutDialog() ? inputIn(aboutDialog(), part(aboutDialog())) : nullptr; };
    };
    const auto picker = [] { return named<QComboBox>("Language"); };

    const std::vector<KeyedButton> loginPage{
        {"Forgot password?",
         {},
         namedButton("Forgot password?"),
         {},
         [] { return named<QLineEdit>("E-Mail") && dialogsInPlace(); },
         {}},
        {"Restore", retype("E-Mail", "anna@example.com"), namedButton("Restore"), countRequests, oneRequestDone, {}},
        {"Cancel", {}, namedButton("Cancel"), {}, [] { return named<QLineEdit>("Password") && dialogsInPlace(); }, {}},
        {"Login", retype("Password", "wrong"), namedButton("Login"), countRequests, oneRequestDone, {}},
    };
    const std::vector<KeyedButton> runnerPage{
        {"Language",
         {},
         [picker] { return inputIn(mainWindow(), picker()); },
         {},
         // The list open and told it has the keyboard, which comes after it shows; were it told so
         // once it had closed again, the window would stay without the keyboard.
         [picker] {
             QWidget* list = picker()->view()->window();
             return list->isVisible() && QGuiApplication::focusWindow() == list->windowHandle();
         },
         [picker] { picker()->hidePopup(); }},
        {"Dark mode",
         {},
         namedButton("Dark mode"),
         [mode] { *mode = windowMode(); },
         [mode] { return windowMode() != *mode; },
         {}},
        {"About",
         {},
         namedButton("About KORVEL - shop duplicates (Tessel 3.0)"),
         {},
         [] { return aboutDialog() && QApplication::activeWindow() == aboutDialog(); },
         {}},
        {"Licences",
         {},
         inAbout([](ks::KSAboutDialog* box) { return box->licencesButton()->button(); }),
         [licencesShown] { *licencesShown = aboutDialog()->showsLicences(); },
         [licencesShown] { return aboutDialog()->showsLicences() != *licencesShown; },
         {}},
        {"Close",
         {},
         inAbout([](ks::KSAboutDialog* box) { return box->closeButton()->button(); }),
         {},
         [] { return !aboutDialog() && QApplication::activeWindow() == mainWindow(); },
         {}},
        {"Feedback",
         {},
         namedButton("Feedback"),
         {},
         [] { return feedbackOverlay()->isOpen(); },
         [] { press(Qt::Key_Escape); }},
        {"Start processing",
         {},
         [] { return inputIn(mainWindow(), startButton()); },
         {},
         [] { return named("Progress") != nullptr; },
         [picker] {
             // During the run the picker takes no key.
             for (const auto& key : ks::testing::kPressKeys)
                 keyTo(picker(), key);
             EXPECT_FALSE(picker()->view()->isVisible()) << "the picker opened during a run";
         }},
    };
    Script script;
    const auto pressEach = [&script](const std::vector<KeyedButton>& buttons) {
        for (const auto& key : ks::testing::kPressKeys) {
            for (const KeyedButton& button : buttons) {
                const std::string what = button.name + " with " + key.name;
                if (button.setUp)
                    script.then(
                        what + ": set up", [] { return true; }, button.setUp);
                script
                    .then(
                        what + ": ready", [button] { return button.control() != nullptr; },
                        [button, key] {
                            if (button.before)
                                button.before();
                            button.control()->setFocus(Qt::TabFocusReason);
                            ks::testing::hold(key.key, 3, key.modifiers);
                        })
                    .then(what + ": acted", button.acted, button.after);
            }
        }
    };

    script.then(
        "the login page in the active window",
        [] { return named<QLineEdit>("Username") && QApplication::activeWindow() == mainWindow() && dialogsInPlace(); },
        [] { QTest::keyClicks(named<QLineEdit>("Username"), "anna"); });
    // Restore stays disabled without an e-mail address: keys sent to it send nothing.
    script
        .then(
            "the restore view", [] { return named<QAbstractButton>("Forgot password?") != nullptr; },
            [] { named<QAbstractButton>("Forgot password?")->click(); })
        .then(
            "Restore disabled", [] { return named<QAbstractButton>("Restore") && dialogsInPlace(); },
            [countRequests] {
                countRequests();
                ASSERT_FALSE(named<QAbstractButton>("Restore")->isEnabled());
                for (const auto& key : ks::testing::kPressKeys)
                    keyTo(named<QAbstractButton>("Restore"), key);
            })
        .wait(200ms,
              [this, requests] {
                  EXPECT_EQ(backEnd->requestCount(), *requests) << "a disabled Restore sent a request";
                  EXPECT_TRUE(loginIdle());
                  named<QAbstractButton>("Cancel")->click();
              })
        .then("the login view again", [] { return named<QLineEdit>("Password") && dialogsInPlace(); });
    pressEach(loginPage);
    script
        .then(
            "the right password", [] { return true; }, retype("Password", "secret"))
        .then(
            "Login for the runner page", [namedButton] { return namedButton("Login")() != nullptr; },
            [] {
                named("Login")->setFocus(Qt::TabFocusReason);
                ks::testing::hold(Qt::Key_Return, 3);
            })
        .then("the runner page", [] { return onRunnerPage() && startButton(); });
    pressEach(runnerPage);
    script.then("the end of the last run", [] { return startButton() && filesIn(downloads()).size() == 3; });
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
}

// A keyboard user meets each notice clear of the control they are on, dismisses it with Escape, and
// finds the focus where they left it, in English and in Dutch: the failed login's, the package
// page's in a build without a package server, and the one after a run. Switching the login dialog's
// views moves the focus straight to its target, and nothing in between has it.
TEST_F(ApplicationEndToEnd, NoticesKeepClearOfTheFocusEscapeDismissesThemAndDialogsFocusTheirTarget)
{
    const auto field = [](const char* name) { return named<QLineEdit>(name); };
    auto trail = std::make_shared<std::unique_ptr<ks::testing::FocusTrail>>();
    const auto trailIs = [trail](std::vector<QString> names) {
        std::vector<QString> went;
        for (const QWidget* widget : (*trail)->take())
            went.push_back(widget->accessibleName());
        EXPECT_EQ(went, names);
    };
    const auto packagePageNotice = [](const char* text) {
        return [text] {
            EXPECT_EQ(noticeText(), text);
            expectTheFocusInView(std::string("the package page's notice: ") + text);
            EXPECT_TRUE(focusOn(text[0] == 'T' ? "Package page" : "Pakketpagina"));
            press(Qt::Key_Escape);
            EXPECT_EQ(noticeOnShow(), nullptr);
            EXPECT_TRUE(focusOn(text[0] == 'T' ? "Package page" : "Pakketpagina"));
        };
    };

    Script script;
    script
        .then(
            "the login page with the keyboard",
            [field] { return field("Username") && QApplication::activeWindow() == mainWindow() && dialogsInPlace(); },
            // Both fields empty: the failure leads back to the user name, the first of them.
            [] { press(Qt::Key_Return); })
        .then(
            "the failed login", [] { return loginIdle() && noticeOnShow(); },
            [field, trail] {
                EXPECT_EQ(QApplication::focusWidget(), field("Username"));
                expectTheFocusInView("the failed login");
                press(Qt::Key_Escape);
                EXPECT_EQ(noticeOnShow(), nullptr);
                EXPECT_EQ(QApplication::focusWidget(), field("Username"));
                typeKeys("anna");
                named("Forgot password?")->setFocus(Qt::TabFocusReason);
                *trail = std::make_unique<ks::testing::FocusTrail>();
                press(Qt::Key_Return);
            })
        .then(
            "the restore view", [field] { return field("E-Mail") && dialogsInPlace(); },
            [trailIs] {
                trailIs({"Username"});
                press(Qt::Key_Escape);
            })
        .then(
            "back with Escape", [field] { return field("Password") && dialogsInPlace(); },
            [field, trailIs] {
                trailIs({"Forgot password?"});
                field("Password")->setFocus(Qt::TabFocusReason);
                typeKeys("secret");
                press(Qt::Key_Return);
            })
        .then(
            "the runner page", [] { return onRunnerPage() && startButton(); },
            [] {
                named("Package page")->setFocus(Qt::TabFocusReason);
                press(Qt::Key_Space);
            })
        .then(
            "the package page's notice", [] { return noticeOnShow() != nullptr; },
            packagePageNotice("The package page cannot be opened: no package server is set for this build."))
        .then(
            "a run from the keyboard", [] { return startButton() != nullptr; },
            [] {
                startButton()->setFocus(Qt::TabFocusReason);
                press(Qt::Key_Space);
            })
        .then("the run under way", [] { return named("Progress") != nullptr; })
        .then(
            "the run's end", [] { return startButton() && noticeText() == "Ready..."; },
            [] {
                // One Tab from Start reaches the footer, which the notice leaves in view.
                ASSERT_EQ(QApplication::focusWidget(), startButton());
                press(Qt::Key_Tab);
                EXPECT_TRUE(focusOn("About KORVEL - shop duplicates (Tessel 3.0)"));
                expectTheFocusInView("one Tab from Start");
                press(Qt::Key_Escape);
                EXPECT_EQ(noticeOnShow(), nullptr);
                EXPECT_TRUE(focusOn("About KORVEL - shop duplicates (Tessel 3.0)"));
                ks::read<ks::KSLocaleModel>(mainWindow()->findChild<ks::KSAbout*>())->setLocale("nl_NL");
            })
        .then(
            "Dutch", [] { return named("Pakketpagina") != nullptr; },
            [] {
                named("Pakketpagina")->setFocus(Qt::TabFocusReason);
                press(Qt::Key_Return);
            })
        .then(
            "the package page's notice in Dutch", [] { return noticeOnShow() != nullptr; },
            packagePageNotice("De pakketpagina kan niet worden geopend: voor deze versie is geen pakketserver "
                              "ingesteld."));
    run(script);
    EXPECT_EQ(crashes.text(), "") << "no error of the program's own";
}
