/*
 * Runs an absolutely named program with no shell, stdin at /dev/null and stdout and stderr on
 * pipes, in its own process group. The parent then polls both pipes and checks whether the child
 * has ended, until both pipes close and the child is reaped or the deadline passes. On the
 * deadline the whole group is killed and reaped, and the result is marked timed out. Fd and
 * SpawnSettings release their resources on every exit path, including throws.
 */
#include "ks_platform/process.h"

#include "ks_platform/descriptors.h"
#include "ks_platform/process_exception.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ks
{
namespace
{

using Clock = std::chrono::steady_clock;

class Fd
{
public:
    Fd() = default;
    explicit Fd(int fd)
        : m_fd(fd)
    { }
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

struct Pipe
{
    Fd read;
    Fd write;
};

void openPipe(Pipe& pipe)
{
    int fds[2];
    if (openPipeCloseOnExec(fds) != 0)
        throw ProcessException(std::string("Cannot create a pipe: ") + std::strerror(errno));
    pipe.read.reset(fds[0]);
    pipe.write.reset(fds[1]);
}

// Capped at 60,000 ms so the count fits poll's int timeout. A deadline 90 seconds away gives
// 60000, and a passed one gives 0.
int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(std::min<long long>(left, 60'000));
}

int exitCodeOf(int status)
{
    // Exit 3 gives 3, death by SIGKILL (9) gives -9, anything else -1.
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return -WTERMSIG(status);
    return -1;
}

// The child's exit code once it has ended; none while it runs.
std::optional<int> reapIfDone(pid_t pid)
{
    int status = 0;
    pid_t done = 0;
    do {
        done = ::waitpid(pid, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == pid)
        return exitCodeOf(status);
    // A failing waitpid is taken as ended with -1, so the loop stops waiting on it.
    if (done < 0)
        return -1;
    return std::nullopt;
}

int killAndReap(pid_t pid)
{
    // The child leads its own process group: whatever it started goes with it.
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    int status = 0;
    // Blocks until the child is gone, retrying only when a signal interrupts the wait.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return exitCodeOf(status);
}

class SpawnSettings
{
public:
    SpawnSettings(int stdoutFd, int stderrFd)
    {
        ::posix_spawn_file_actions_init(&m_actions);
        ::posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_adddup2(&m_actions, stdoutFd, STDOUT_FILENO);
        ::posix_spawn_file_actions_adddup2(&m_actions, stderrFd, STDERR_FILENO);

        ::posix_spawnattr_init(&m_attributes);
        sigset_t none;
        // An empty mask means the child does not inherit signals the spawning thread had blocked.
        // SIGPIPE, SIGINT and SIGTERM go back to their default actions.
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        ::posix_spawnattr_setsigmask(&m_attributes, &none);
        ::posix_spawnattr_setsigdefault(&m_attributes, &defaults);
        ::posix_spawnattr_setpgroup(&m_attributes, 0);
        ::posix_spawnattr_setflags(&m_attributes,
                                   POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }
    ~SpawnSettings()
    {
        ::posix_spawn_file_actions_destroy(&m_actions);
        ::posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawn_file_actions_t* actions() const { return &m_actions; }
    const posix_spawnattr_t* attributes() const { return &m_attributes; }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

} // namespace

ProcessResult
runProcess(const std::string& program, const std::vector<std::string>& arguments, std::chrono::milliseconds timeout)
{
    if (program.empty() || program.front() != '/')
        throw ProcessException("Cannot run \"" + program + "\": not an absolute path.");

    const Clock::time_point deadline = Clock::now() + timeout;
    Pipe out;
    Pipe err;
    openPipe(out);
    openPipe(err);

    std::vector<char*> argv;
    // posix_spawn takes char* const[]; the strings are only read, never written.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    int spawnError = 0;
    {
        const SpawnSettings settings(out.write.get(), err.write.get());
        const auto spawning = lockForSpawn();
        spawnError
            = ::posix_spawn(&pid, program.c_str(), settings.actions(), settings.attributes(), argv.data(), environ);
    }
    // The parent's write ends are closed, so a read returns 0 once the child and its descendants
    // close theirs.
    out.write.reset();
    err.write.reset();
    if (spawnError != 0)
        throw ProcessException("Cannot run \"" + program + "\": " + std::strerror(spawnError));

    ProcessResult result;
    std::array<pollfd, 2> fds{pollfd{out.read.get(), POLLIN, 0}, pollfd{err.read.get(), POLLIN, 0}};
    std::array<std::string*, 2> sinks{&result.standardOutput, &result.standardError};
    int open = 2;
    std::optional<int> exitCode;
    char chunk[4096];
    while (true) {
        if (!exitCode)
            exitCode = reapIfDone(pid);
        if (open == 0 && exitCode)
            break;
        const int left = remainingMs(deadline);
        // A zero timeout ends the first pass at once, and the child is killed.
        if (left == 0)
            break;
        // Once the child is gone only what is already buffered is read: a descendant that keeps
        // the pipe open must not hold the caller.
        const int pollMs = exitCode ? 0 : std::min(left, 20);
        if (open == 0) {
            // Both pipes are closed but the child still runs, so only its exit is awaited, checked
            // every 2 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        const int ready = ::poll(fds.data(), fds.size(), pollMs);
        // After exit an empty poll means everything buffered has been read.
        if (ready == 0 && exitCode)
            break;
        if (ready <= 0)
            continue;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                sinks[i]->append(chunk, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }

    // A child reaped before the deadline keeps its own exit code even if its output was still
    // being drained when time ran out.
    if (exitCode) {
        result.exitCode = *exitCode;
    } else {
        result.timedOut = true;
        result.exitCode = killAndReap(pid);
    }
    return result;
}

} // namespace ks
