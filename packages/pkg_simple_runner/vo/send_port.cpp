/*
 * Forwards each message to the shared sink; a default-constructed port has no sink and drops them.
 */
#include "pkg_simple_runner/vo/send_port.h"

namespace ks
{

SendPort::SendPort(std::shared_ptr<PortSink> sink)
    : m_sink(std::move(sink))
{ }

void SendPort::send(PortMessage message) const
{
    if (m_sink)
        m_sink->send(std::move(message));
}

} // namespace ks
