// Start-up of the application beside a reference program, both built the same way and started as
// processes of their own (startup_probe_app and startup_probe_bare; the probe is described in
// startup_probe.h). The reference is a bare Qt Widgets program showing a login-like form that, before
// its window shows, loads libcurl and asks the same back-end for its API level, as the application
// must (startup_probe_bare.cpp).
//
// BM_StartUp/offscreen and BM_StartUp/xcb (the latter only when Xvfb is installed; the benchmark
// starts one on a free display for the whole process). Before the first measurement on a platform
// each program starts once unmeasured, so that neither meets a cold X server or cold file caches.
// Each repetition then starts the two programs in 6 pairs, alternating which goes first. The
// application runs against tessel_stub answering at once, each program with a HOME of its own.
// Counters, each the median over the repetition's pairs:
// - "paint_ratio": time from the process start to the window's first paint, over the reference's
//   in the same pair (at most 1.2); "paint_cpu_ratio" the same for the CPU time the process used
//   until then, which a busy machine disturbs less;
// - "memory_ratio": resident memory 1.5 s after the login page painted, over the reference's 1.5 s
//   after its form painted (at most 1.25); "heap_ratio" the same for the heap in use;
// - the milliseconds and megabytes behind them.
//   cmake -B build-bench -DKS_BUILD_BENCH=ON && cmake --build build-bench --target startup_bench

#include "tessel_stub_process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

using namespace std::chrono;
namespace fs = std::filesystem;

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    return pid;
}

// Waits at most `limit` for the process to end; kills it after that. True when it ended with 0.
bool waitFor(pid_t pid, seconds limit)
{
    const auto end = steady_clock::now() + limit;
    int status = 0;
    while (steady_clock::now() < end) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return false;
}

// Xvfb on a free display for the life of the object.
class VirtualDisplay
{
public:
    static bool available() { return fs::exists("/usr/bin/Xvfb"); }

    VirtualDisplay()
    {
        for (int number = 90; number < 140; ++number) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))
                || fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            m_name = ":" + std::to_string(number);
            m_pid = spawn({"/usr/bin/Xvfb", m_name, "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"},
                          {"PATH=/usr/bin:/bin"});
            const auto end = steady_clock::now() + seconds(20);
            while (steady_clock::now() < end) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)))
                    return;
                std::this_thread::sleep_for(milliseconds(20));
            }
            break;
        }
        throw std::runtime_error("cannot start Xvfb");
    }
    ~VirtualDisplay()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    pid_t m_pid = -1;
};

struct StartUpFigures
{
    double windowPaintMs = 0;
    double windowPaintCpuMs = 0;
    double pagePaintMs = 0;
    double residentMb = 0;
    double heapMb = 0;
};

// Starts a probe with a HOME of its own and reads what it wrote.
StartUpFigures startProbe(const std::string& executable,
                          std::vector<std::string> arguments,
                          const std::string& platform,
                          const std::string& display)
{
    const fs::path home = fs::temp_directory_path() / ("ks_startup_" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "Downloads");
    fs::create_directories(home / "Documents");
    const fs::path out = home / "probe.txt";

    std::vector<std::string> environment = {"HOME=" + home.string(), "QT_QPA_PLATFORM=" + platform,
                                            "KS_STARTUP_PROBE_OUT=" + out.string(), "LANG=C.UTF-8"};
    for (const char* name : {"PATH", "TMPDIR", "XDG_RUNTIME_DIR"}) {
        if (const char* value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    }
    if (!display.empty())
        environment.push_back("DISPLAY=" + display);
    arguments.insert(arguments.begin(), executable);

    const long long start = monotonicNs();
    const pid_t pid = spawn(arguments, environment);
    const bool ended = waitFor(pid, seconds(60));
    long long windowPaint = 0;
    long long pagePaint = 0;
    long long residentKb = 0;
    unsigned long long heap = 0;
    long long windowPaintCpu = 0;
    std::ifstream(out) >> windowPaint >> pagePaint >> residentKb >> heap >> windowPaintCpu;
    fs::remove_all(home);
    if (!ended || windowPaint == 0)
        throw std::runtime_error(executable + " reported nothing on " + platform);
    return {double(windowPaint - start) / 1e6, double(windowPaintCpu) / 1e6, double(pagePaint - start) / 1e6,
            double(residentKb) / 1024.0, double(heap) / (1024.0 * 1024.0)};
}

// One X server for the whole process: a server's first client pays its warm-up, which a user's
// desktop has long paid.
const VirtualDisplay& sharedDisplay()
{
    static const VirtualDisplay display;
    return display;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <typename Figure>
double medianOf(const std::vector<StartUpFigures>& runs, Figure figure)
{
    std::vector<double> values;
    for (const StartUpFigures& run : runs)
        values.push_back(figure(run));
    return median(values);
}

template <typename Figure>
double medianRatio(const std::vector<StartUpFigures>& app, const std::vector<StartUpFigures>& bare, Figure figure)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < app.size(); ++i)
        ratios.push_back(figure(app[i]) / figure(bare[i]));
    return median(ratios);
}

constexpr int kPairs = 6;

void BM_StartUp(benchmark::State& state, const std::string& platform)
{
    std::string displayName;
    if (platform == "xcb") {
        if (!VirtualDisplay::available()) {
            state.SkipWithError("Xvfb is not installed");
            return;
        }
        displayName = sharedDisplay().name();
    }
    const ks::bench::TesselStubProcess stub(nlohmann::ordered_json{{"sessionId", "s-bench"}});
    const std::vector<std::string> appArguments = {"--rest", stub.url()};
    const std::vector<std::string> bareArguments = {stub.url()};
    const auto startBare = [&] { return startProbe(STARTUP_PROBE_BARE, bareArguments, platform, displayName); };
    const auto startApp = [&] { return startProbe(STARTUP_PROBE_APP, appArguments, platform, displayName); };

    static std::set<std::string> warm;
    if (warm.insert(platform).second) {
        startBare();
        startApp();
    }

    std::vector<StartUpFigures> bare;
    std::vector<StartUpFigures> app;
    for (auto _ : state) {
        for (int pair = 0; pair < kPairs; ++pair) {
            // Each program goes first as often as the other: the one that follows may meet what the
            // first left behind, warm or busy.
            if (pair % 2 == 0) {
                bare.push_back(startBare());
                app.push_back(startApp());
            } else {
                app.push_back(startApp());
                bare.push_back(startBare());
            }
        }
    }
    const auto paint = [](const StartUpFigures& f) { return f.windowPaintMs; };
    const auto paintCpu = [](const StartUpFigures& f) { return f.windowPaintCpuMs; };
    const auto resident = [](const StartUpFigures& f) { return f.residentMb; };
    const auto heap = [](const StartUpFigures& f) { return f.heapMb; };
    state.counters["paint_ratio"] = medianRatio(app, bare, paint);
    state.counters["paint_cpu_ratio"] = medianRatio(app, bare, paintCpu);
    state.counters["memory_ratio"] = medianRatio(app, bare, resident);
    state.counters["heap_ratio"] = medianRatio(app, bare, heap);
    state.counters["app_paint_ms"] = medianOf(app, paint);
    state.counters["bare_paint_ms"] = medianOf(bare, paint);
    state.counters["app_paint_cpu_ms"] = medianOf(app, paintCpu);
    state.counters["bare_paint_cpu_ms"] = medianOf(bare, paintCpu);
    state.counters["app_login_paint_ms"] = medianOf(app, [](const StartUpFigures& f) { return f.pagePaintMs; });
    state.counters["app_rss_mb"] = medianOf(app, resident);
    state.counters["bare_rss_mb"] = medianOf(bare, resident);
    state.counters["app_heap_mb"] = medianOf(app, heap);
    state.counters["bare_heap_mb"] = medianOf(bare, heap);
}

} // namespace

BENCHMARK_CAPTURE(BM_StartUp, offscreen, std::string("offscreen"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_StartUp, xcb, std::string("xcb"))->Unit(benchmark::kMillisecond)->Iterations(1);
