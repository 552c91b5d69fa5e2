#pragma once

#include "pkg_simple_runner/vo/worker.h"
#include "pkg_simple_runner/vo/worker_error.h"

#include "ks_platform/stop_token.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace ks
{

class PortChannel;

// The window's one background worker: a long-lived thread, started by the first run, that runs
// one job at a time. A job works on its own copy of its parameters and its own per-thread
// service locator and microtask queue, and reaches the window only through its port. Closing
// (or destroying) the worker asks the running job to stop, drops the jobs that wait and joins
// the thread.
class BackgroundWorker
{
public:
    using OnCompleted = std::function<void()>;
    using OnFailed = std::function<void(const WorkerError& error)>;

    BackgroundWorker();
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // On the user-interface thread: copies `parameters` (clone()) and queues `job` with the copy.
    // The outcome comes back on the port of `parameters`, behind the job's last message:
    // `onCompleted` when the job returned, `onFailed` with the value of what it threw. Fails at
    // once when the worker is closed, when the port has no live receiving end on this thread, or
    // when clone() gives an object of another type.
    void run(Worker::Callback job, const WorkerParameters& parameters, OnCompleted onCompleted, OnFailed onFailed);

    // Asks the running job to stop and drops the jobs that wait, without waiting for the thread:
    // the worker takes no run any more. close() joins it later.
    void stop();
    void close();

    bool isStarted() const;
    bool isClosed() const;

private:
    struct Task
    {
        std::uint64_t runId = 0;
        Worker::Callback job;
        std::unique_ptr<WorkerParameters> parameters;
        // The channel of the run's port, which takes the outcome behind the job's last message.
        std::shared_ptr<PortChannel> channel;
    };

    void loop(StopToken stop);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_tasks;
    std::uint64_t m_nextRunId = 1;
    bool m_closed = false;
    StoppableThread m_thread;
};

} // namespace ks
