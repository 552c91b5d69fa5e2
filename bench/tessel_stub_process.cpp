/*
 * Runs tessel_stub as a child process. The fixture goes to a uniquely named temporary file, and
 * the stub is spawned with its standard output on a pipe. The constructor blocks until the stub
 * prints its port, which url() then uses. The destructor terminates and reaps the child and
 * deletes the file. cpuTime reads the child's CPU clock through its pid.
 */
#include "tessel_stub_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ks::bench
{
namespace
{

std::chrono::nanoseconds cpuTimeOf(clockid_t clock)
{
    timespec now{};
    if (clock_gettime(clock, &now) != 0)
        throw std::runtime_error("tessel_stub: cannot read a CPU clock");
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

void stop(pid_t pid)
{
    ::kill(pid, SIGTERM);
    int status = 0;
    // Retries only when a signal interrupts waitpid, so the child is always reaped once it ends.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
}

} // namespace

TesselStubProcess::TesselStubProcess(const nlohmann::ordered_json& fixture, std::chrono::milliseconds delay)
{
    const char* tmp = std::getenv("TMPDIR");
    // mkstemps keeps the 5-character ".json" suffix and replaces the six X before it; an empty
    // TMPDIR counts as unset.
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/tessel_bench_XXXXXX.json";
    const int file = ::mkstemps(path.data(), 5);
    if (file < 0)
        throw std::runtime_error("tessel_stub: cannot make the fixture file");
    ::close(file);
    m_fixturePath = path;
    std::ofstream(path) << fixture.dump();

    int out[2];
    // O_CLOEXEC keeps both ends out of the child; only the dup2 copy on its stdout survives, since
    // dup2 clears the flag.
    if (::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("tessel_stub: cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const std::string delayText = std::to_string(delay.count());
    std::vector<std::string> arguments = {TESSEL_STUB_EXECUTABLE, "--delay-ms", delayText, path};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = ::posix_spawn(&m_pid, TESSEL_STUB_EXECUTABLE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent's write end is already closed, so a read sees end of file once the stub ends. A
    // failed spawn also releases the read end and the fixture file.
    if (spawned != 0) {
        ::close(out[0]);
        std::remove(m_fixturePath.c_str());
        throw std::runtime_error("tessel_stub: cannot start " TESSEL_STUB_EXECUTABLE);
    }

    // The first line is the port; a large fixture takes a moment to load.
    std::string line;
    pollfd wait{out[0], POLLIN, 0};
    // This reads until a newline arrives. Each poll waits at most 60 s, and a timeout, an error or
    // end of file stops the loop with what was read.
    while (line.find('\n') == std::string::npos && ::poll(&wait, 1, 60000) > 0) {
        char chunk[64];
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        line.append(chunk, std::size_t(n));
    }
    ::close(out[0]);
    // atoi stops at the newline, so "40123\n" gives 40123; an empty or non-numeric line gives 0,
    // which is rejected after the child is stopped.
    m_port = std::atoi(line.c_str());
    if (m_port <= 0) {
        stop(m_pid);
        std::remove(m_fixturePath.c_str());
        throw std::runtime_error("tessel_stub: no port from the stub");
    }
}

TesselStubProcess::~TesselStubProcess()
{
    stop(m_pid);
    std::remove(m_fixturePath.c_str());
}

std::string TesselStubProcess::url() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::chrono::nanoseconds TesselStubProcess::cpuTime() const
{
    clockid_t clock{};
    // The clock covers all threads of the process with that pid.
    if (clock_getcpuclockid(m_pid, &clock) != 0)
        throw std::runtime_error("tessel_stub: no CPU clock for the stub");
    return cpuTimeOf(clock);
}

std::chrono::nanoseconds threadCpuTime()
{
    return cpuTimeOf(CLOCK_THREAD_CPUTIME_ID);
}

} // namespace ks::bench
