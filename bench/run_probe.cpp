#include "run_probe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace ks::bench
{
namespace
{

namespace fs = std::filesystem;

long long environmentNumber(const char* name, long long fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoll(value) : fallback;
}

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The CPU time of one thread of this process, by its id: Linux's per-thread CPU clock, made the way
// glibc's pthread_getcpuclockid makes it from a thread id.
long long threadCpuNs(pid_t tid)
{
    const clockid_t clock = static_cast<clockid_t>(~static_cast<unsigned>(tid) << 3) | 6;
    timespec used{};
    if (clock_gettime(clock, &used) != 0)
        return 0;
    return used.tv_sec * 1000000000LL + used.tv_nsec;
}

std::string threadName(const fs::path& task)
{
    std::string name;
    std::getline(std::ifstream(task / "comm"), name);
    return name;
}

// The CPU times of the user-interface thread and of the program's own unnamed threads (Qt names its
// threads; a thread of ours takes the name of the program from the thread that made it): the
// background worker. The probe's own thread bears a name of its own.
struct Threads
{
    long long ui = 0;
    std::map<pid_t, long long> worker;
};

Threads threadTimes()
{
    Threads times;
    const pid_t main = ::getpid();
    const std::string program = threadName(fs::path("/proc/self/task") / std::to_string(main));
    std::error_code ignored;
    for (const auto& task : fs::directory_iterator("/proc/self/task", ignored)) {
        const pid_t tid = std::atoi(task.path().filename().c_str());
        if (tid == main)
            times.ui = threadCpuNs(tid);
        else if (threadName(task.path()) == program)
            times.worker[tid] = threadCpuNs(tid);
    }
    return times;
}

long long workerNs(const Threads& from, const Threads& to)
{
    long long sum = 0;
    for (const auto& [tid, ns] : to.worker) {
        const auto before = from.worker.find(tid);
        sum += ns - (before == from.worker.end() ? 0 : before->second);
    }
    return sum;
}

// The report of the run, once it is there: it is written whole under its name.
std::optional<fs::path> report()
{
    const char* home = std::getenv("HOME");
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(fs::path(home ? home : "/tmp") / "Downloads", ignored)) {
        if (entry.path().extension() == ".log")
            return entry.path();
    }
    return std::nullopt;
}

long long lineCount(const fs::path& file)
{
    std::ifstream in(file);
    long long lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

template <class T = QWidget>
T* named(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (T* widget : window->findChildren<T*>()) {
            if (widget->accessibleName() == name && widget->isVisible() && widget->isEnabled())
                return widget;
        }
    }
    return nullptr;
}

// The threads' CPU times at one moment of the monotonic clock.
struct Moment
{
    Threads threads;
    long long ns = 0;
};

// On the probe's own thread: notes the window (or the whole run), writes the line and ends the
// process.
void measure(const Moment& pressed, long long leadMs, long long windowMs)
{
    pthread_setname_np(pthread_self(), "run probe");
    Moment from = pressed;
    std::optional<fs::path> done;
    if (windowMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(leadMs));
        from = {threadTimes(), monotonicNs()};
        std::this_thread::sleep_for(std::chrono::milliseconds(windowMs));
    } else {
        while (!(done = report()))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const Moment to{threadTimes(), monotonicNs()};
    std::FILE* out = std::fopen(std::getenv("KS_RUN_PROBE_OUT"), "w");
    if (!out)
        std::_Exit(3);
    std::fprintf(out, "%lld %lld %lld %lld\n", to.threads.ui - from.threads.ui, workerNs(from.threads, to.threads),
                 to.ns - from.ns, done ? lineCount(*done) : 0LL);
    std::fclose(out);
    std::_Exit(0);
}

} // namespace

RunProbe::RunProbe()
{
    if (!std::getenv("KS_RUN_PROBE_OUT"))
        return;
    const char* user = std::getenv("KS_RUN_PROBE_USER");
    m_user = user ? user : "bench";
    connect(&m_poll, &QTimer::timeout, this, [this] { step(); });
    m_poll.start(100);
}

RunProbe::~RunProbe()
{
    if (m_measure.joinable())
        m_measure.detach();
}

void RunProbe::step()
{
    if (!m_loggedIn) {
        auto* user = named<QLineEdit>("Username");
        auto* password = named<QLineEdit>("Password");
        auto* login = named<QAbstractButton>("Login");
        if (!user || !password || !login)
            return;
        user->setFocus();
        QTest::keyClicks(user, QString::fromStdString(m_user));
        password->setFocus();
        QTest::keyClicks(password, QString::fromStdString(m_user));
        login->click();
        m_loggedIn = true;
        return;
    }
    auto* start = named<QAbstractButton>("Start processing");
    if (!start)
        start = named<QAbstractButton>("Start verwerking");
    if (!start)
        return;
    m_poll.stop();
    const Moment pressed{threadTimes(), monotonicNs()};
    start->click();
    m_measure = std::thread([pressed] {
        measure(pressed, environmentNumber("KS_RUN_PROBE_LEAD_MS", 0), environmentNumber("KS_RUN_PROBE_WINDOW_MS", 0));
    });
}

} // namespace ks::bench
