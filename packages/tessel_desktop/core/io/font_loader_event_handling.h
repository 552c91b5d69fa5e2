#pragma once

namespace ks
{

class LocalApiEventBus;

// Font-loading notices on the local event bus; nothing uses them yet.
class FontLoaderEventHandling
{
public:
    explicit FontLoaderEventHandling(LocalApiEventBus& bus)
        : m_bus(bus)
    { }

private:
    LocalApiEventBus& m_bus;
};

} // namespace ks
