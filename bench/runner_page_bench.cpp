// The runner page through a report run: the real frame in this process (offscreen), and the real
// program on X as a user has it.
//
// BM_RunnerPageThroughAReport: the application's window as the frame builds it (simpleRunner with
// the application's form, worker, texts and provider tree) on the runner page, the user logged in,
// against tessel_stub in a process of its own serving a generated shop at 100x (15,000 files with
// unique names, 2,400 duplicate names borne by 6,000 more files), answering every request at once.
// Start is pressed; the application's report worker runs in the frame's background worker and sends
// its lines, progress and steps as fast as the back-end lets it, while the page shows the log, the
// progress card and the step trail. Until the run has ended:
// - a 10 ms heartbeat timer notes the longest gap of the event loop: "gap_ratio" = longest gap /
//   50 ms, budget 1 ("gap_ms"; "gap_cpu_ms", the most CPU time the user-interface thread spent
//   between two beats, which a loaded machine does not stretch);
// - "cpu_ratio" = the user-interface thread's CPU time over the worker thread's, budget 0.5
//   ("ui_cpu_ms", "worker_cpu_ms"); "lines": the lines of the log at the end.
//
// BM_ProgramOnX/report and BM_ProgramOnX/waiting: the real program (its entry function, with the
// run probe of run_probe.h, started by xvfb-run on a display of its own, a HOME of its own) logs in
// and presses Start, as a user does.
// - report: against the same shop, tessel_stub answering at once, from Start until the report is
//   written: "cpu_ratio" = the user-interface thread's CPU time over the background worker's,
//   budget 0.5 ("ui_cpu_ms", "worker_cpu_ms", "lines" of the report);
// - waiting: tessel_stub waiting 150 ms before every reply, as a slow back-end does: the
//   user-interface thread's CPU time per second of the run, over 20 s from 5 s after Start,
//   "ui_ms_per_s", budget 20 ("worker_ms_per_s" beside it).
//
//   scripts/bench runner_page_bench       (the first offscreen unless QT_QPA_PLATFORM says otherwise)

#include "korvel_shop_duplicates_report/application/application_settings.h"
#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text.h"
#include "korvel_shop_duplicates_report/providers/my_form_parameters_provider.h"
#include "korvel_shop_duplicates_report/start_up.h"
#include "korvel_shop_duplicates_report/widgets/my_form.h"

#include "pkg_core_ui/flux/ks_log_viewer_store.h"
#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_simple_runner/application/simple_runner.h"
#include "pkg_simple_runner/models/worker_runner_model.h"
#include "pkg_simple_runner/navigation/navigate_to.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"
#include "tessel_desktop/l10n/tessel_text.h"

#include "ks_platform/microtasks.h"
#include "ks_platform/service_locator.h"
#include "ks_platform_qt/ks_application.h"

#include "generated_shop.h"
#include "tessel_stub_process.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;
using ks::bench::threadCpuTime;

constexpr int kScale = 100;
constexpr double kGapBudgetMs = 50;
// Often enough to see a gap of the budget, seldom enough to cost the thread little.
constexpr std::chrono::milliseconds kBeat{10};
constexpr std::chrono::minutes kRunTimeout{10};

double milliseconds(std::chrono::nanoseconds duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// CPU time the background worker's thread spent in the job of the last run.
std::atomic<std::int64_t> g_workerCpuNs{0};
std::atomic<bool> g_jobDone{false};

// The application's worker, its job timed on the worker's own thread.
ks::Worker timedWorker()
{
    const ks::Worker worker = korvel::applicationWorker();
    return ks::Worker(
        [job = worker.callback()](ks::WorkerParameters& parameters, ks::StopToken stop) {
            const auto start = threadCpuTime();
            try {
                job(parameters, std::move(stop));
            } catch (...) {
                g_workerCpuNs = (threadCpuTime() - start).count();
                g_jobDone = true;
                throw;
            }
            g_workerCpuNs = (threadCpuTime() - start).count();
            g_jobDone = true;
        },
        worker.parametersCallback());
}

// Runs the event loop until `done` holds; false after `timeout`.
bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    poll.start(100);
    QTimer::singleShot(timeout, &loop, [&] { loop.exit(1); });
    return done() || loop.exec() == 0;
}

// Start, in the window's language (Dutch unless the user chose otherwise), once it takes input.
QAbstractButton* startButton(QWidget& window)
{
    for (auto* button : window.findChildren<QAbstractButton*>()) {
        const QString name = button->accessibleName();
        if ((name == "Start processing" || name == "Start verwerking") && button->isVisible() && button->isEnabled())
            return button;
    }
    return nullptr;
}

// The application object, once per process: offscreen unless the environment names a platform.
void makeApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "runner_page_bench";
    static char* argv[] = {name, nullptr};
    QCoreApplication::setOrganizationName("Kestrane");
    QCoreApplication::setApplicationName("runner_page_bench");
    new ks::KSApplication(argc, argv);
}

// The program up to the runner page, once per process: the application object (offscreen unless
// the environment names a platform), a home of its own, the stand-in back-end, the application's
// start-up against it, a logged-in user and the frame's window.
class Program
{
public:
    // The program, or none when it could not be started (`error` says why).
    static Program* instance(std::string& error)
    {
        static std::string failure;
        static Program* program = [] {
            try {
                return new Program;
            } catch (const std::exception& e) {
                failure = e.what();
                return static_cast<Program*>(nullptr);
            }
        }();
        error = failure;
        return program;
    }

    QWidget& window() { return *m_window; }
    const std::filesystem::path& downloads() const { return m_downloads; }

private:
    Program()
    {
        char home[] = "/tmp/runner_page_bench_XXXXXX";
        if (!mkdtemp(home))
            throw std::runtime_error("no temporary home");
        m_home.path = home;
        setenv("HOME", home, 1);
        unsetenv("XDG_CONFIG_HOME");
        m_downloads = std::filesystem::path(home) / "Downloads";
        makeApplication();

        m_stub = std::make_unique<ks::bench::TesselStubProcess>(ks::bench::generatedShop(150 * kScale, 24 * kScale));
        if (korvel::startUp({"--rest", m_stub->url()}))
            throw std::runtime_error("the start-up ended the program");
        // As the login of user "bench" leaves it.
        auto user = ks::ServiceLocator::instance().get<ks::KSApiUserModel>();
        user->setSessionId("s-bench");
        user->setUserId("#5:1");

        const QString title = QString::fromUtf8(korvel::kApplicationTitle);
        ks::SimpleRunnerSettings settings(
            title, korvel::applicationBuildVersion(), ks::FeedbackData::builtIn(),
            [](QWidget*) -> QWidget* { return new korvel::MyForm; }, timedWorker());
        m_window = ks::simpleRunner<korvel::MyFormParametersProvider>(
            ks::ServiceLocator::instance().get<ks::IApplication>(), [](QWidget*) -> QWidget* { return new QWidget; },
            {}, {korvel::KorvelShopDuplicatesReportText::delegate(), ks::TesselText::delegate()},
            std::make_shared<korvel::MyFormParametersProvider>(),
            ks::RouteMap{{"/sample", [](QWidget*) -> QWidget* { return new QWidget; }}}, std::move(settings));
        if (!runUntil([] { return ks::currentRouteName() == "/sample"; }, std::chrono::seconds(30)))
            throw std::runtime_error("the root did not become ready");
        ks::navigateTo(ks::navigatorKey, "/runner");
        if (!runUntil([this] { return startButton(*m_window) != nullptr; }, std::chrono::seconds(30)))
            throw std::runtime_error("Start did not take input");
    }

    struct RemovedAtExit
    {
        std::filesystem::path path;
        ~RemovedAtExit()
        {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove_all(path, ignored);
        }
    };

    static inline RemovedAtExit m_home;
    std::filesystem::path m_downloads;
    // Ended with the process's statics, also when the start-up failed half-way.
    static inline std::unique_ptr<ks::bench::TesselStubProcess> m_stub;
    std::unique_ptr<ks::SimpleRunnerWindow> m_window;
};

void BM_RunnerPageThroughAReport(benchmark::State& state)
{

    std::string error;
    Program* program = Program::instance(error);
    if (!program) {
        state.SkipWithError(error.c_str());
        return;
    }
    double gapMs = 0;
    double gapCpuMs = 0;
    double uiCpuMs = 0;
    double workerCpuMs = 0;
    for (auto _ : state) {
        for (const auto& report : std::filesystem::directory_iterator(program->downloads()))
            std::filesystem::remove(report.path());
        g_jobDone = false;
        QAbstractButton* start = startButton(program->window());
        if (!start) {
            state.SkipWithError("Start does not take input");
            return;
        }

        gapMs = 0;
        gapCpuMs = 0;
        Clock::time_point lastBeat = Clock::now();
        std::chrono::nanoseconds lastCpu = threadCpuTime();
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            gapMs = std::max(gapMs, milliseconds(now - lastBeat));
            lastBeat = now;
            const std::chrono::nanoseconds cpu = threadCpuTime();
            gapCpuMs = std::max(gapCpuMs, milliseconds(cpu - lastCpu));
            lastCpu = cpu;
        });
        heartbeat.start(kBeat);

        const std::chrono::nanoseconds uiStart = threadCpuTime();
        const auto wallStart = Clock::now();
        start->click();
        // The run has ended when the worker is done, its report is written and Start is back.
        const bool ended = runUntil(
            [&] {
                return g_jobDone && startButton(program->window()) && !std::filesystem::is_empty(program->downloads());
            },
            kRunTimeout);
        uiCpuMs = milliseconds(threadCpuTime() - uiStart);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - wallStart).count());
        heartbeat.stop();
        workerCpuMs = milliseconds(std::chrono::nanoseconds(g_workerCpuNs.load()));
        if (!ended) {
            state.SkipWithError("the run did not end");
            return;
        }
    }
    state.counters["gap_ms"] = gapMs;
    state.counters["gap_cpu_ms"] = gapCpuMs;
    state.counters["gap_ratio"] = gapMs / kGapBudgetMs;
    state.counters["ui_cpu_ms"] = uiCpuMs;
    state.counters["worker_cpu_ms"] = workerCpuMs;
    state.counters["cpu_ratio"] = uiCpuMs / workerCpuMs;
    state.counters["lines"] = double(ks::WorkerRunnerModel::store().size());
}

// What the run probe noted in the real program.
struct ProgramFigures
{
    double uiMs = 0;
    double workerMs = 0;
    double wallMs = 0;
    double lines = 0;
};

// The real program on a display of its own against `url`: over `window` from `lead` after Start, or
// (without a window) from Start until the report is written.
ProgramFigures runProgramOnX(const std::string& url, std::chrono::milliseconds lead, std::chrono::milliseconds window)
{
    makeApplication();
    const QTemporaryDir home;
    if (!home.isValid() || !QDir(home.path()).mkpath("Downloads") || !QDir(home.path()).mkpath("Documents"))
        throw std::runtime_error("no temporary home");
    const QString out = home.filePath("probe.txt");
    QProcessEnvironment environment;
    for (const char* name : {"PATH", "TMPDIR", "XDG_RUNTIME_DIR"}) {
        if (qEnvironmentVariableIsSet(name))
            environment.insert(name, qEnvironmentVariable(name));
    }
    environment.insert("HOME", home.path());
    environment.insert("LANG", "en_US.UTF-8");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("KS_RUN_PROBE_OUT", out);
    environment.insert("KS_RUN_PROBE_USER", "bench");
    environment.insert("KS_RUN_PROBE_LEAD_MS", QString::number(lead.count()));
    environment.insert("KS_RUN_PROBE_WINDOW_MS", QString::number(window.count()));

    QProcess program;
    program.setProcessEnvironment(environment);
    // xvfb-run, its X server and the program in a group of their own, ended together on a timeout.
    program.setChildProcessModifier([] { ::setpgid(0, 0); });
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(
        "/usr/bin/xvfb-run",
        {"-a", "-s", "-screen 0 1920x1080x24 -nolisten tcp", RUN_PROBE_APP, "--rest", QString::fromStdString(url)});
    const auto limit = window.count() > 0 ? lead + window + std::chrono::minutes(2) : kRunTimeout;
    const bool ended = program.waitForFinished(int(std::chrono::milliseconds(limit).count()));
    if (!ended && program.processId() > 0) {
        ::kill(-pid_t(program.processId()), SIGKILL);
        program.waitForFinished(10000);
    }
    QFile file(out);
    ProgramFigures figures;
    if (file.open(QIODevice::ReadOnly)) {
        QTextStream line(&file);
        qint64 uiNs = 0, workerNs = 0, wallNs = 0, lines = 0;
        line >> uiNs >> workerNs >> wallNs >> lines;
        figures = {uiNs / 1e6, workerNs / 1e6, wallNs / 1e6, double(lines)};
    }
    if (!ended || figures.wallMs <= 0)
        throw std::runtime_error("the program on X reported nothing");
    return figures;
}

void BM_ProgramOnX(benchmark::State& state, bool slowBackEnd)
{
    if (!std::filesystem::exists("/usr/bin/xvfb-run")) {
        state.SkipWithError("xvfb-run is not installed");
        return;
    }
    try {
        // A slow back-end's run lasts long; its steady state is the same in a smaller shop.
        const ks::bench::TesselStubProcess stub(slowBackEnd ? ks::bench::generatedShop(150 * 10, 24 * 10)
                                                            : ks::bench::generatedShop(150 * kScale, 24 * kScale),
                                                std::chrono::milliseconds(slowBackEnd ? 150 : 0));
        ProgramFigures run;
        for (auto _ : state) {
            run = slowBackEnd ? runProgramOnX(stub.url(), std::chrono::seconds(5), std::chrono::seconds(20))
                              : runProgramOnX(stub.url(), {}, {});
            state.SetIterationTime(run.wallMs / 1000);
        }
        if (slowBackEnd) {
            state.counters["ui_ms_per_s"] = run.uiMs / (run.wallMs / 1000);
            state.counters["worker_ms_per_s"] = run.workerMs / (run.wallMs / 1000);
        } else {
            state.counters["cpu_ratio"] = run.uiMs / run.workerMs;
            state.counters["ui_cpu_ms"] = run.uiMs;
            state.counters["worker_cpu_ms"] = run.workerMs;
            state.counters["lines"] = run.lines;
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

} // namespace

BENCHMARK(BM_RunnerPageThroughAReport)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ProgramOnX, report, false)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ProgramOnX, waiting, true)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
