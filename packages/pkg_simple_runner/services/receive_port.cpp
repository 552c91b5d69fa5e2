#include "pkg_simple_runner/services/receive_port.h"

#include "pkg_simple_runner/services/port_channel.h"

#include "ks_platform/microtasks.h"
#include "ks_platform/uncaught.h"

#include <QAbstractAnimation>

namespace ks
{

// Ticks once a frame while it runs, with every other animation of the thread.
class ReceivePort::FrameClock : public QAbstractAnimation
{
public:
    explicit FrameClock(ReceivePort& port)
        : QAbstractAnimation(&port)
        , m_port(port)
    { }

    int duration() const override { return -1; }

    void start()
    {
        // Qt sets the time of an animation that starts at once; the first frame is the next tick.
        m_starting = true;
        QAbstractAnimation::start();
        m_starting = false;
    }

protected:
    void updateCurrentTime(int) override
    {
        if (!m_starting)
            m_port.onFrame();
    }

private:
    ReceivePort& m_port;
    bool m_starting = false;
};

ReceivePort::ReceivePort(QObject* parent)
    : QObject(parent)
    , m_channel(std::make_shared<PortChannel>(this))
    , m_frames(new FrameClock(*this))
{ }

ReceivePort::~ReceivePort()
{
    // Before QObject's destructor discards the queued wake calls: from here on no sender can
    // reach this object.
    m_channel->close();
}

SendPort ReceivePort::sendPort() const
{
    return SendPort(m_channel);
}

void ReceivePort::listen(Listener listener)
{
    m_listener = std::move(listener);
}

void ReceivePort::close()
{
    m_closed = true;
    m_channel->close();
    m_frames->stop();
    m_pending.clear();
    m_behind = false;
    m_listener = nullptr;
    m_outcomes.clear();
}

void ReceivePort::expectOutcome(std::uint64_t runId, OutcomeHandlers handlers)
{
    m_outcomes[runId] = std::move(handlers);
}

void ReceivePort::wake()
{
    if (!m_closed && m_frames->state() != QAbstractAnimation::Running)
        m_frames->start();
}

void ReceivePort::onFrame()
{
    const auto now = std::chrono::steady_clock::now();
    // A frame comes every 16 ms or so; the one due at the interval takes the batch. A batch that
    // ran out of its budget goes on at the next frame.
    if (!m_behind && now - m_lastBatch < kBatchInterval - kFrameSlack)
        return;
    m_lastBatch = now;
    m_behind = false;
    if (!deliverPending(now + kBatchBudget)) {
        m_behind = true;
        return;
    }
    // Nothing left and nothing new: rest until the next message wakes the port.
    if (m_channel->rest())
        m_frames->stop();
}

void ReceivePort::deliverQueued()
{
    // The next frame finds nothing left and rests.
    deliverPending(std::chrono::steady_clock::time_point::max());
}

bool ReceivePort::deliverPending(std::chrono::steady_clock::time_point deadline)
{
    // What an earlier batch left over comes first.
    for (PortEnvelope& envelope : m_channel->takeAll())
        m_pending.push_back(std::move(envelope));
    while (!m_pending.empty()) {
        PortEnvelope envelope = std::move(m_pending.front());
        m_pending.pop_front();
        // Each as if in its own turn: the microtasks it posts (the bus's deliveries, the log's
        // additions) run before the next message is handled.
        deliver(std::move(envelope));
        Microtasks::drain();
        if (!m_pending.empty() && std::chrono::steady_clock::now() >= deadline)
            return false;
    }
    return true;
}

void ReceivePort::deliver(PortEnvelope envelope)
{
    if (auto* message = std::get_if<PortMessage>(&envelope)) {
        if (m_listener) {
            // A listener that replaces itself or closes the port must not destroy the function
            // that is running.
            const Listener listener = m_listener;
            guarded([&] { listener(*message); })();
        }
        return;
    }
    auto& outcome = std::get<RunOutcome>(envelope);
    auto handlers = m_outcomes.extract(outcome.runId);
    if (handlers.empty())
        return;
    if (outcome.failure) {
        if (handlers.mapped().onFailed)
            guarded([&] { handlers.mapped().onFailed(*outcome.failure); })();
    } else if (handlers.mapped().onCompleted) {
        guarded([&] { handlers.mapped().onCompleted(); })();
    }
}

} // namespace ks
