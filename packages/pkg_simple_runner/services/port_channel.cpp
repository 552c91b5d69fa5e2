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
    // The wake carries no data: the messages cross under the mutex, which both sides take, so the
    // hand-over is visible to the thread sanitizer as well.
    if (!m_awake) {
        m_awake = true;
        QMetaObject::invokeMethod(m_receiver, "wake", Qt::QueuedConnection);
    }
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

bool PortChannel::rest()
{
    std::lock_guard lock(m_mutex);
    if (!m_queue.empty())
        return false;
    m_awake = false;
    return true;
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
