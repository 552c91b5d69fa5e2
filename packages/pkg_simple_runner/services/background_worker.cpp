#include "pkg_simple_runner/services/background_worker.h"

#include "pkg_simple_runner/services/port_channel.h"
#include "pkg_simple_runner/services/receive_port.h"

#include "ks_platform/exception.h"
#include "ks_platform/microtasks.h"
#include "ks_platform/type_name.h"

#include <QThread>

#include <optional>

namespace ks
{

BackgroundWorker::BackgroundWorker() = default;

BackgroundWorker::~BackgroundWorker()
{
    close();
}

void BackgroundWorker::run(Worker::Callback job,
                           const WorkerParameters& parameters,
                           OnCompleted onCompleted,
                           OnFailed onFailed)
{
    if (isClosed())
        throw Exception("The background worker is closed");
    if (!job)
        throw Exception("The background worker was given no job");

    const SendPort& port = parameters.sendPort();
    auto channel = std::dynamic_pointer_cast<PortChannel>(port.m_sink);
    ReceivePort* receiver = channel ? channel->receiver() : nullptr;
    if (!receiver || receiver->thread() != QThread::currentThread())
        throw Exception("The run's port has no receiving end on this thread");

    // The copy is made here, on the user-interface thread: nothing the window changes after the
    // hand-over reaches the job.
    std::unique_ptr<WorkerParameters> copy = parameters.clone();
    if (!copy || typeid(*copy) != typeid(parameters))
        throw Exception(unqualifiedTypeName(typeid(parameters)) + " does not copy itself: its clone() gives "
                        + (copy ? unqualifiedTypeName(typeid(*copy)) : std::string("nothing")));

    std::lock_guard lock(m_mutex);
    // The thread first: when it cannot start, nothing is queued that a later run would set off.
    if (!m_thread.joinable())
        m_thread = StoppableThread([this](StopToken stop) { loop(stop); });
    const std::uint64_t runId = m_nextRunId++;
    receiver->expectOutcome(runId, {std::move(onCompleted), std::move(onFailed)});
    m_tasks.push_back(Task{runId, std::move(job), std::move(copy), std::move(channel)});
    m_wake.notify_one();
}

void BackgroundWorker::stop()
{
    std::deque<Task> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        dropped.swap(m_tasks);
    }
    // Outside the lock: the stop runs the callbacks of the job's waits, which take it.
    m_thread.requestStop();
}

void BackgroundWorker::close()
{
    stop();
    if (m_thread.joinable())
        m_thread.join();
}

bool BackgroundWorker::isStarted() const
{
    std::lock_guard lock(m_mutex);
    return m_thread.joinable();
}

bool BackgroundWorker::isClosed() const
{
    std::lock_guard lock(m_mutex);
    return m_closed;
}

void BackgroundWorker::loop(StopToken stop)
{
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            // After a stop the jobs that still wait are dropped, not run.
            if (!waitUntil(m_wake, lock, stop, [this] { return !m_tasks.empty(); }) || stop.stopRequested())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }

        std::optional<WorkerError> failure;
        try {
            task.job(*task.parameters, stop);
        } catch (...) {
            failure = WorkerError::fromException(std::current_exception());
        }
        // What the job left for later runs now, so that its messages still precede the outcome.
        Microtasks::drain();
        // The copy belongs to the run and ends with it, on this thread.
        task.parameters.reset();
        task.job = nullptr;

        task.channel->post(RunOutcome{task.runId, std::move(failure)});
    }
}

} // namespace ks
