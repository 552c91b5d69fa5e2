#include "pkg_simple_runner/vo/send_port.h"

#include "pkg_simple_runner/services/port_channel.h"

namespace ks
{

SendPort::SendPort(std::shared_ptr<PortChannel> channel)
    : m_channel(std::move(channel))
{ }

void SendPort::send(PortMessage message) const
{
    if (m_channel)
        m_channel->post(PortEnvelope(std::move(message)));
}

} // namespace ks
