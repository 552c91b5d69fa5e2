// Start-up of the application beside a bare Qt Widgets program showing a login-like form, both
// built the same way and started as processes of their own, one after the other in each
// repetition (startup_probe_app and startup_probe_bare; the probe is described in startup_probe.h).
//
// BM_StartUp/offscreen and BM_StartUp/xcb (the latter only when Xvfb is installed; the benchmark
// starts it on a free display). The application runs against tessel_stub answering at once, with a
// HOME of its own. Counters:
// - "paint_ratio": time from the process start to the window's first paint, over the bare program's
//   (at most 1.2); "paint_cpu_ratio" the same for the CPU time the process used until then, which a
//   busy machine disturbs less;
// - "memory_ratio": resident memory 1.5 s after the login page painted, over the bare program's
//   1.5 s after its form painted (at most 1.4); "heap_ratio" the same for the heap in use;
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
            m_pid = spawn({"/usr/bin/Xvfb", m_name, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"},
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

void BM_StartUp(benchmark::State& state, const std::string& platform)
{
    std::unique_ptr<VirtualDisplay> display;
    if (platform == "xcb") {
        if (!VirtualDisplay::available()) {
            state.SkipWithError("Xvfb is not installed");
            return;
        }
        display = std::make_unique<VirtualDisplay>();
    }
    const std::string displayName = display ? display->name() : std::string();
    const ks::bench::TesselStubProcess stub(nlohmann::ordered_json{{"sessionId", "s-bench"}});
    const std::vector<std::string> appArguments = {"--rest", stub.url()};

    StartUpFigures bare;
    StartUpFigures app;
    for (auto _ : state) {
        bare = startProbe(STARTUP_PROBE_BARE, {}, platform, displayName);
        app = startProbe(STARTUP_PROBE_APP, appArguments, platform, displayName);
    }
    state.counters["paint_ratio"] = app.windowPaintMs / bare.windowPaintMs;
    state.counters["paint_cpu_ratio"] = app.windowPaintCpuMs / bare.windowPaintCpuMs;
    state.counters["app_paint_cpu_ms"] = app.windowPaintCpuMs;
    state.counters["bare_paint_cpu_ms"] = bare.windowPaintCpuMs;
    state.counters["memory_ratio"] = app.residentMb / bare.residentMb;
    state.counters["heap_ratio"] = app.heapMb / bare.heapMb;
    state.counters["app_paint_ms"] = app.windowPaintMs;
    state.counters["bare_paint_ms"] = bare.windowPaintMs;
    state.counters["app_login_paint_ms"] = app.pagePaintMs;
    state.counters["app_rss_mb"] = app.residentMb;
    state.counters["bare_rss_mb"] = bare.residentMb;
    state.counters["app_heap_mb"] = app.heapMb;
    state.counters["bare_heap_mb"] = bare.heapMb;
}

} // namespace

BENCHMARK_CAPTURE(BM_StartUp, offscreen, std::string("offscreen"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_StartUp, xcb, std::string("xcb"))->Unit(benchmark::kMillisecond)->Iterations(1);
