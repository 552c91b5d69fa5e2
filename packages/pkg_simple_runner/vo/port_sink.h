#pragma once

#include "pkg_simple_runner/vo/port_message.h"

namespace ks
{

// Where a SendPort's messages go: the port's shared channel, which the receiving end makes.
class PortSink
{
public:
    virtual ~PortSink() = default;

    // Any thread; never blocks. Once the receiving end is closed or gone, the message is dropped.
    virtual void send(PortMessage message) = 0;
};

} // namespace ks
