#pragma once

#include "pkg_tessel_api/io/local_api_event_bus.h"

#include <string>

namespace ks
{

// Information and error notices on the local event bus.
class ErrorEventHandling
{
public:
    explicit ErrorEventHandling(LocalApiEventBus& bus)
        : m_bus(bus)
    { }

    // Fires a SimpleInfoEvent. The event carries no text, so the message goes no further.
    void FireInfo(const std::string& message);

private:
    LocalApiEventBus& m_bus;
};

} // namespace ks
