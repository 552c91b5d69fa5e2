/*
 * Turns an information notice into a SimpleInfoEvent fired on the bus.
 */
#include "pkg_tessel_api/io/handlers/error_event_handling.h"

#include "pkg_tessel_api/events/simple_info_event.h"

namespace ks
{

void ErrorEventHandling::FireInfo(const std::string&)
{
    m_bus.fire(SimpleInfoEvent());
}

} // namespace ks
