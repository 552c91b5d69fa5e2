#include "pkg_simple_runner/services/receive_port.h"

#include "pkg_simple_runner/services/port_channel.h"

#include "ks_platform/microtasks.h"
#include "ks_platform/uncaught.h"

#include <algorithm>

namespace ks
{

ReceivePort::ReceivePort(QObject* parent)
    : QObject(parent)
    , m_channel(std::make_shared<PortChannel>(this))
{
    m_batches.setTimerType(Qt::PreciseTimer);
    connect(&m_batches, &QTimer::timeout, this, [this] { onBatch(); });
}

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
    m_batches.stop();
    m_pending.clear();
    m_listener = nullptr;
    m_outcomes.clear();
}

void ReceivePort::expectOutcome(std::uint64_t runId, OutcomeHandlers handlers)
{
    m_outcomes[runId] = std::move(handlers);
}

void ReceivePort::wake()
{
    if (m_closed || m_batches.isActive())
        return;
    // A frame on at the earliest: what a sender sends together (a name and its counter) then comes
    // in one batch and is shown once.
    const auto sinceLast = std::chrono::steady_clock::now() - m_lastBatch;
    m_batches.start(
        std::max(kFrame, std::chrono::duration_cast<std::chrono::milliseconds>(kBatchInterval - sinceLast)));
}

void ReceivePort::onBatch()
{
    if (!takeQueued()) {
        // Nothing came since the last batch: rest until the next message wakes the port.
        m_batches.stop();
        return;
    }
    m_lastBatch = std::chrono::steady_clock::now();
    const bool done = deliverPending(m_lastBatch + kBatchBudget);
    // A listener may have closed the port.
    if (!m_closed)
        m_batches.start(done ? kBatchInterval : kFrame);
}

void ReceivePort::deliverQueued()
{
    takeQueued();
    deliverPending(std::chrono::steady_clock::time_point::max());
}

bool ReceivePort::takeQueued()
{
    // What an earlier batch left over comes first.
    for (PortEnvelope& envelope : m_channel->takeAll())
        m_pending.push_back(std::move(envelope));
    return !m_pending.empty();
}

bool ReceivePort::deliverPending(std::chrono::steady_clock::time_point deadline)
{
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
