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
    // The wake carries no data: the messages cross under the mutex, which both sides take, so the
    // hand-over is visible to the thread sanitizer as well.
    if (m_queue.empty())
        QMetaObject::invokeMethod(m_receiver, "wake", Qt::QueuedConnection);
    m_queue.push_back(std::move(envelope));
    return true;
}

void PortChannel::send(PortMessage message)
{
    post(PortEnvelope(std::move(message)));
}

std::deque<PortEnvelope> PortChannel::takeAll()
{
    std::deque<PortEnvelope> taken;
    std::lock_guard lock(m_mutex);
    if (m_receiver)
        taken.swap(m_queue);
    return taken;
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
