#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <sys/types.h>

namespace ks::bench
{

// The tessel_stub executable serving a fixture in a process of its own, so that a benchmark
// measures the client and not the back-end it talks to: the stub's threads, allocations and CPU
// time are not the benchmark's. The fixture is written to a temporary file; the process is
// terminated and the file removed with the object.
class TesselStubProcess
{
public:
    explicit TesselStubProcess(const nlohmann::ordered_json& fixture,
                               std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    ~TesselStubProcess();
    TesselStubProcess(const TesselStubProcess&) = delete;
    TesselStubProcess& operator=(const TesselStubProcess&) = delete;

    // "http://127.0.0.1:<port>"
    std::string url() const;
    // CPU time the stub has used so far, all its threads together.
    std::chrono::nanoseconds cpuTime() const;

private:
    std::string m_fixturePath;
    pid_t m_pid = -1;
    int m_port = 0;
};

// CPU time of the calling thread.
std::chrono::nanoseconds threadCpuTime();

} // namespace ks::bench
