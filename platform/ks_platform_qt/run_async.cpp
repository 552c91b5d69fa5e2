#include "ks_platform_qt/run_async.h"

#include "ks_platform/uncaught.h"

#include <QThreadPool>

namespace ks::detail
{

AsyncRelay::AsyncRelay(QObject* context, std::shared_ptr<AsyncChannel> channel, std::function<void()> deliver)
    : QObject(context)
    , m_channel(std::move(channel))
    , m_deliver(std::move(deliver))
{
    std::lock_guard lock(m_channel->mutex);
    m_channel->relay = this;
}

AsyncRelay::~AsyncRelay()
{
    // After this the pool thread no longer posts to us; a call it posted already is removed from
    // the queue by ~QObject.
    std::lock_guard lock(m_channel->mutex);
    m_channel->relay = nullptr;
}

void AsyncRelay::deliver()
{
    {
        std::lock_guard lock(m_channel->mutex);
        m_channel->relay = nullptr;
    }
    // The callback may destroy the context, and this relay with it: keep it on the stack.
    auto callback = std::move(m_deliver);
    m_deliver = nullptr;
    deleteLater();
    guarded(std::move(callback))();
}

namespace
{

// Orders the hand-over of a job to its pool thread for ThreadSanitizer, which cannot see the
// pool's own (Qt) locks: the job is stored under this mutex and read only after taking it.
std::mutex& handOverMutex()
{
    static std::mutex mutex;
    return mutex;
}

class Job : public QRunnable
{
public:
    explicit Job(std::function<void()> job)
    {
        std::lock_guard lock(handOverMutex());
        m_job = std::move(job);
    }

    void run() override
    {
        std::function<void()> job;
        {
            std::lock_guard lock(handOverMutex());
            job.swap(m_job);
        }
        job();
    }

private:
    std::function<void()> m_job;
};

} // namespace

void startOnPool(std::function<void()> job)
{
    QThreadPool::globalInstance()->start(new Job(std::move(job)));
}

void postToRelay(AsyncChannel& channel)
{
    // Called with channel.mutex held, so the relay cannot be destroyed meanwhile.
    QMetaObject::invokeMethod(channel.relay, "deliver", Qt::QueuedConnection);
}

} // namespace ks::detail
