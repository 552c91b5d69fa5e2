#include "pkg_tessel_api/io/vertx_event_bus.h"

#include "pkg_tessel_api/interfaces/i_configuration.h"

#include "ks_platform/service_locator.h"

namespace ks
{

std::shared_ptr<VertxEventBus> VertxEventBus::clone() const
{
    return std::make_shared<VertxEventBus>(*this);
}

bool VertxEventBus::isOpen() const
{
    return false;
}

void VertxEventBus::sendOrPub(const std::string&, const JsonObject&, const Handler&) const
{
    // A transport would connect to the configuration's socket address; there is none.
    ServiceLocator::instance().get<IConfiguration>();
}

} // namespace ks
