#pragma once

namespace ks
{

class LocalApiEventBus;

// The socket event bus's waiting notices; it offers nothing while there is no socket transport.
class VertxEventBusWaitingEventHandling
{
public:
    explicit VertxEventBusWaitingEventHandling(LocalApiEventBus& bus)
        : m_bus(bus)
    { }

private:
    LocalApiEventBus& m_bus;
};

} // namespace ks
