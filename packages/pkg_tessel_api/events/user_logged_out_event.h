#pragma once

#include "ks_platform/event_bus.h"

namespace ks
{

// On the local event bus: the user has logged out.
class UserLoggedOutEvent : public BusEvent
{ };

} // namespace ks
