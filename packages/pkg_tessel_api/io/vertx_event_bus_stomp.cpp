/*
 * Makes the STOMP event bus copyable through clone, and gives it an isOpen that looks up the
 * configuration but always reports closed.
 */
#include "pkg_tessel_api/io/vertx_event_bus_stomp.h"

#include "pkg_tessel_api/interfaces/i_configuration.h"

#include "ks_platform/service_locator.h"

namespace ks
{

std::shared_ptr<VertxEventBus> VertxEventBusSTOMP::clone() const
{
    return std::make_shared<VertxEventBusSTOMP>(*this);
}

bool VertxEventBusSTOMP::isOpen() const
{
    ServiceLocator::instance().get<IConfiguration>();
    return false;
}

} // namespace ks
