/*
 * Fires the login event on the bus given at construction.
 */
#include "pkg_tessel_api/io/handlers/user_event_handling.h"

namespace ks
{

void UserEventHandling::FireUserLoggedIn()
{
    m_bus.fire(UserLoggedInEvent());
}

} // namespace ks
