#pragma once

#include "ks_platform/event_bus.h"

namespace ks
{

// On the local event bus: a user has logged in.
class UserLoggedInEvent : public BusEvent
{ };

} // namespace ks
