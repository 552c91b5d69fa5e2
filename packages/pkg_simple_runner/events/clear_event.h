#pragma once

#include "ks_platform/event_bus.h"

namespace ks
{

// Empties the log and the step trail. Fired at Start; a job may also send it on its port.
class ClearEvent : public BusEvent
{ };

} // namespace ks
