/*
 * Builds the test side of the runner frame: a window that holds the providers a worker runner
 * reads and records the bus events and notices it sees. Alongside it are helpers over the
 * process-wide log and step trail, event-loop waiting, shortened timings, a scoped time zone and
 * the expected log header. RunnerHost's constructor attaches a KSMultiProvider to its Notices
 * widget, adds localizations and a context child widget under it, then subscribes to six event
 * types on the shared bus. Its destructor cancels those subscriptions. FastTimings and
 * ScopedTimeZone change process-wide state when constructed and restore it when destroyed, so each
 * object's lifetime bounds its effect.
 */
#include "runner_test_support.h"

#include "pkg_application_scaffold/widgets/scaffold/ks_notice_area.h"
#include "pkg_simple_runner/events/busy_event.h"
#include "pkg_simple_runner/events/clear_event.h"
#include "pkg_simple_runner/events/exception_event.h"
#include "pkg_simple_runner/events/form_info_event.h"
#include "pkg_simple_runner/events/progress_event.h"
#include "pkg_simple_runner/events/ready_event.h"
#include "pkg_simple_runner/l10n/simple_runner_text.h"
#include "pkg_simple_runner/models/simple_runner_page_model.h"
#include "pkg_simple_runner/models/worker_runner_model.h"
#include "pkg_simple_runner/providers/busy_provider.h"
#include "pkg_simple_runner/providers/can_forward_to_provider.h"
#include "pkg_simple_runner/providers/my_form_is_valid_provider.h"
#include "pkg_simple_runner/providers/queue_provider.h"
#include "pkg_simple_runner/vo/simple_runner_timings.h"
#include "pkg_state_management/extensions/read_context.h"

#include "pkg_core/vo/ks_build_version.h"
#include "pkg_core_ui/flux/ks_log_viewer_store.h"
#include "pkg_core_ui/navigation/notice_host.h"
#include "pkg_state_management/ks_multi_provider.h"

#include "ks_platform/microtasks.h"
#include "ks_platform_qt/localizations.h"

#include "pkg_core_ui/utils/platform_util.h"

#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>
#include <ctime>

namespace ks::testing
{

const KSBuildVersion& testBuildVersion()
{
    // A function-local static is built once, so every caller gets the same object.
    static const KSBuildVersion version("runner_test", "Build 2025-01-07 - 10:56:09", "Revision 1", "Version 1.2.3");
    return version;
}

TestForm::TestForm(std::filesystem::path file)
    : outputFile(std::move(file))
{ }

// Each call counts itself, fixes the form's file to outputFile and marks the provider read from
// context as valid before returning answer. context must therefore sit under a tree that provides
// MyFormIsValidProvider.
bool TestForm::doValidate(QWidget* context)
{
    ++validations;
    setFile(outputFile);
    read<MyFormIsValidProvider>(context)->setValid(true);
    return answer;
}

// The widget under the toast host: it holds the providers and shows the notices, recorded.
class RunnerHost::Notices : public QWidget, public NoticeHost
{
public:
    // Counts each clear and forgets the notices recorded so far.
    void clearNotices() override
    {
        ++clears;
        shown.clear();
    }
    void showNotice(const QString& text, std::chrono::milliseconds duration, std::optional<QColor> background) override
    {
        // For example, the text Saved shown for 300 ms on pure red gives "Saved (300 ms) on
        // #FFFF0000": HexArgb puts alpha first and the result is upper-cased.
        std::string notice = text.toStdString() + " (" + std::to_string(duration.count()) + " ms)";
        if (background)
            notice += " on " + background->name(QColor::HexArgb).toUpper().toStdString();
        shown.push_back(notice);
    }

    std::vector<std::string> shown;
    int clears = 0;
};

const std::vector<std::string>& RunnerHost::notices() const
{
    return m_tree->shown;
}

int RunnerHost::noticeClears() const
{
    return m_tree->clears;
}

// m_tree is initialised from m_window.get(), which works only because m_window is declared, and so
// initialised, before m_tree.
RunnerHost::RunnerHost(Worker worker, std::shared_ptr<TestForm> form, const QLocale& locale)
    : m_window(std::make_unique<Notices>())
    , m_tree(m_window.get())
    , m_bus(std::make_shared<EventBus>())
    , m_form(std::move(form))
    , m_queue(std::make_shared<QueueProvider>())
    , m_busy(std::make_shared<BusyProvider>())
    , m_valid(std::make_shared<MyFormIsValidProvider>())
    , m_canForward(std::make_shared<CanForwardToProvider>())
{
    // The worker is moved once into a shared pointer, so every read of the Worker provider gets
    // the same instance.
    auto workerValue = std::make_shared<Worker>(std::move(worker));
    // Apart from the build version, which is a fresh copy on each creation, the providers hand out
    // the host's own shared pointers. Tests therefore see and change the very objects the runner
    // reads.
    KSMultiProvider({
                        KSProvider<QueueProvider>([this](QObject*) { return m_queue; }, false),
                        KSProvider<BusyProvider>([this](QObject*) { return m_busy; }, false),
                        KSProvider<MyFormIsValidProvider>([this](QObject*) { return m_valid; }, false),
                        KSProvider<CanForwardToProvider>([this](QObject*) { return m_canForward; }, false),
                        KSProvider<TestForm>([this](QObject*) { return m_form; }, false),
                        KSProvider<KSBuildVersion>(
                            [](QObject*) { return std::make_shared<KSBuildVersion>(testBuildVersion()); }, false),
                        KSProvider<EventBus>([this](QObject*) { return m_bus; }, false),
                        KSProvider<Worker>([workerValue](QObject*) { return workerValue; }, false),
                    })
        .attachTo(m_tree);
    // Attached to m_tree so that setLocale can find it there later.
    new Localizations(m_tree, locale, {SimpleRunnerText::delegate()});
    auto* layout = new QVBoxLayout(m_tree);
    m_context = new QWidget(m_tree);
    layout->addWidget(m_context);
    m_window->resize(1280, 720);

    // The subscription handles are kept so the destructor can cancel them before m_events, which
    // the handlers append to, is destroyed.
    m_subscriptions.push_back(m_bus->on<BusyEvent>([this](const BusyEvent&) { m_events.push_back("BusyEvent"); }));
    m_subscriptions.push_back(m_bus->on<ReadyEvent>([this](const ReadyEvent&) { m_events.push_back("ReadyEvent"); }));
    m_subscriptions.push_back(m_bus->on<ClearEvent>([this](const ClearEvent&) { m_events.push_back("ClearEvent"); }));
    // For example, current 2 of 5 on the secondary bar with message a.pdf gives ProgressEvent 2/5
    // secondary "a.pdf". The main bar and a missing message add nothing.
    m_subscriptions.push_back(m_bus->on<ProgressEvent>([this](const ProgressEvent& e) {
        m_events.push_back("ProgressEvent " + std::to_string(e.current) + "/" + std::to_string(e.total)
                           + (e.secondary ? " secondary" : "") + (e.message ? " \"" + *e.message + "\"" : ""));
    }));
    m_subscriptions.push_back(m_bus->on<ExceptionEvent>(
        [this](const ExceptionEvent& e) { m_events.push_back("ExceptionEvent " + e.error.message()); }));
    m_subscriptions.push_back(
        m_bus->on<FormInfoEvent>([this](const FormInfoEvent& e) { m_events.push_back("FormInfoEvent " + e.message); }));
}

RunnerHost::~RunnerHost()
{
    for (auto& subscription : m_subscriptions)
        subscription.cancel();
}

QWidget& RunnerHost::window()
{
    return *m_tree;
}

std::vector<QWidget*> RunnerHost::toasts() const
{
    // The toasts are looked up through the notice area found from m_tree.
    return KSNoticeArea::of(m_tree).toasts();
}

void RunnerHost::setLocale(const QLocale& locale)
{
    Localizations::find(m_tree)->setLocale(locale);
}

std::vector<std::string> logLines()
{
    std::vector<std::string> lines;
    for (const KSLogInfo& entry : WorkerRunnerModel::store().fetchAll()) {
        std::string severity = toString(entry.severity());
        // Keeps what follows the first dot, so a name like "Severity.error" becomes "error". With
        // no dot, find returns npos, npos + 1 wraps to 0, and the whole string stays.
        severity = severity.substr(severity.find('.') + 1);
        lines.push_back(severity + (entry.bold() ? " bold: " : " plain: ") + entry.message());
    }
    return lines;
}

std::vector<std::string> crumbLines()
{
    std::vector<std::string> lines;
    for (const BreadCrumbItem& crumb : WorkerRunnerModel::crumbs()) {
        std::string line = crumb.label;
        if (crumb.color) {
            char color[16];
            // %08X writes the 32-bit colour as eight upper-case hex digits, so 0xFFDC3545 becomes
            // " #FFDC3545". The 16-byte buffer holds the space, hash, eight digits and terminator.
            std::snprintf(color, sizeof color, " #%08X", *crumb.color);
            line += color;
        }
        lines.push_back(line);
    }
    return lines;
}

std::string describe(const SimpleRunnerPageModel& model)
{
    // For example, 3 of 12 overall and 5 of 20 in the step with no message gives "3/12 5/20 -".
    return std::to_string(model.current()) + "/" + std::to_string(model.total()) + " "
        + std::to_string(model.currentSecondary()) + "/" + std::to_string(model.totalSecondary()) + " "
        + model.message().value_or("-");
}

void clearLog()
{
    // A temporary model is used only to call clear; the drain lets deferred work from the clear
    // finish before the next check.
    WorkerRunnerModel model;
    model.clear();
    Microtasks::drain();
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    // Converts the timeout to whole milliseconds as an int for qWaitFor.
    return QTest::qWaitFor(condition, static_cast<int>(timeout.count()));
}

void settle(std::chrono::milliseconds duration)
{
    QTest::qWait(static_cast<int>(duration.count()));
}

FastTimings::FastTimings()
{
    using namespace std::chrono_literals;
    // Starts from a default SimpleRunnerTimings and shortens only these fields. set applies them
    // process-wide until the destructor's reset, so a second FastTimings ending inside a first
    // would restore the defaults, not the first one's values.
    SimpleRunnerTimings timings;
    timings.portClose = 200ms;
    timings.exceptionNotice = 300ms;
    timings.readyNotice = 300ms;
    timings.ready = 50ms;
    timings.brewNoticeDelay = 50ms;
    timings.brewNotice = 300ms;
    timings.sqlNoticeDelay = 50ms;
    timings.sqlNotice = 300ms;
    SimpleRunnerTimings::set(timings);
}

FastTimings::~FastTimings()
{
    SimpleRunnerTimings::reset();
}

} // namespace ks::testing

namespace ks::testing
{

ScopedTimeZone::ScopedTimeZone(const char* zone)
{
    // The previous value is copied into a string before setenv runs. An unset TZ is remembered as
    // an empty optional, so the destructor unsets TZ instead of setting it to an empty string.
    if (const char* previous = std::getenv("TZ"))
        m_previous = previous;
    ::setenv("TZ", zone, 1);
    ::tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    // Restores the earlier TZ or removes it, then calls tzset so the C library reads the restored
    // zone.
    if (m_previous)
        ::setenv("TZ", m_previous->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

std::string expectedLogHeader()
{
    // The package and version come from testBuildVersion; a missing username appears as "--".
    return "runner_test/1.2.3/" + PlatformUtil::username().value_or("--") + "@" + PlatformUtil::localHostname()
        + " (macos)";
}

} // namespace ks::testing
