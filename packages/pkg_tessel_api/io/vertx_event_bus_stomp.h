#pragma once

#include "pkg_tessel_api/io/vertx_event_bus.h"

namespace ks
{

// The socket event bus over STOMP. It opens no connection.
class VertxEventBusSTOMP : public VertxEventBus
{
public:
    std::shared_ptr<VertxEventBus> clone() const override;

    // Looks the configuration up, and is never open.
    bool isOpen() const override;
};

} // namespace ks
