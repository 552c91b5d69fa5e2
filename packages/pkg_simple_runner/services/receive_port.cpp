#include "pkg_simple_runner/services/receive_port.h"

#include "pkg_simple_runner/services/port_channel.h"

#include "ks_platform/microtasks.h"
#include "ks_platform/uncaught.h"

namespace ks
{

ReceivePort::ReceivePort(QObject* parent)
    : QObject(parent)
    , m_channel(std::make_shared<PortChannel>(this))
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
    m_listener = nullptr;
    m_outcomes.clear();
}

void ReceivePort::expectOutcome(std::uint64_t runId, OutcomeHandlers handlers)
{
    m_outcomes[runId] = std::move(handlers);
}

void ReceivePort::deliverNext()
{
    if (auto envelope = m_channel->takeNext())
        deliver(std::move(*envelope));
}

void ReceivePort::deliverQueued()
{
    // Each as if in its own turn: the microtasks it posts (the bus's deliveries) run before the
    // next. The wake calls already queued for these find nothing left and return.
    while (auto envelope = m_channel->takeNext()) {
        deliver(std::move(*envelope));
        Microtasks::drain();
    }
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
