#pragma once

#include <functional>
#include <sys/types.h>

namespace ks::testing
{

// A child process (fork) that does one thing, such as taking a lock on a file, and then waits
// until it is killed with the object, as a crashed process would be. The child runs only `act`;
// anything it calls there must be safe after a fork in a process with threads (open, fcntl and
// such system calls are; allocating memory is not). `act` that cannot do its work calls _exit.
class ChildProcess
{
public:
    explicit ChildProcess(const std::function<void()>& act);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Whether it has done `act`, waiting at most 10 s.
    bool ready() const;

private:
    pid_t m_pid = -1;
    int m_ready = -1;
};

} // namespace ks::testing
