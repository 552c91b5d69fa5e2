/*
 * Forks a child that runs `act`, writes one byte to a close-on-exec pipe and then pauses until the
 * destructor kills and reaps it, while ready() polls the pipe's read end for that byte.
 */
#include "ks_testing/child_process.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ks::testing
{

ChildProcess::ChildProcess(const std::function<void()>& act)
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0) {
        act();
        const char done = 'x';
        if (::write(ready[1], &done, 1) == 1)
            for (;;)
                ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    m_ready = ready[0];
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_ready >= 0)
        ::close(m_ready);
}

bool ChildProcess::ready() const
{
    pollfd ready = {m_ready, POLLIN, 0};
    // A failed pipe2 or fork leaves m_pid at -1, so ready() is false without polling.
    return m_pid > 0 && ::poll(&ready, 1, 10000) == 1;
}

} // namespace ks::testing
