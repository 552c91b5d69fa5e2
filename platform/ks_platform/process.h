#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace ks
{

struct ProcessResult
{
    // The exit status; a process ended by a signal gives minus the signal number.
    int exitCode = 0;
    std::string standardOutput;
    std::string standardError;
    // The process outran its time and was killed; the output is what it wrote until then.
    bool timedOut = false;
};

// Runs the program at an absolute path with exactly these arguments (never through a shell), its
// input empty, and waits for it for at most `timeout`; a process that outruns it is killed with
// everything it started. Fails with ProcessException when the program cannot be started.
ProcessResult
runProcess(const std::string& program, const std::vector<std::string>& arguments, std::chrono::milliseconds timeout);

// What runs a command for a service; runProcess unless a test gives another.
using ProcessRunner = std::function<ProcessResult(
    const std::string& program, const std::vector<std::string>& arguments, std::chrono::milliseconds timeout)>;

} // namespace ks
