#include "pkg_simple_runner/services/port_channel.h"

#include "pkg_simple_runner/services/receive_port.h"

#include <QMetaObject>

namespace ks
{

PortChannel::PortChannel(ReceivePort* receiver)
    : m_receiver(receiver)
{ }

bool PortChannel::post(PortEnvelope envelope)
{
    std::lock_guard lock(m_mutex);
    if (!m_receiver)
        return false;
    m_queue.push_back(std::move(envelope));
    // The wake carries no data: the message itself crosses under the mutex, which both sides
    // take, so the hand-over is visible to the thread sanitizer as well.
    QMetaObject::invokeMethod(m_receiver, "deliverNext", Qt::QueuedConnection);
    return true;
}

void PortChannel::send(PortMessage message)
{
    post(PortEnvelope(std::move(message)));
}

std::optional<PortEnvelope> PortChannel::takeNext()
{
    std::lock_guard lock(m_mutex);
    if (!m_receiver || m_queue.empty())
        return std::nullopt;
    std::optional<PortEnvelope> next(std::move(m_queue.front()));
    m_queue.pop_front();
    return next;
}

void PortChannel::close()
{
    std::deque<PortEnvelope> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_receiver = nullptr;
        dropped.swap(m_queue);
    }
}

ReceivePort* PortChannel::receiver() const
{
    std::lock_guard lock(m_mutex);
    return m_receiver;
}

} // namespace ks
