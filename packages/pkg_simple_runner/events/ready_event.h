#pragma once

#include "ks_platform/event_bus.h"

namespace ks
{

// A run has ended, completed or failed: the runner page turns idle and says "Ready...".
class ReadyEvent : public BusEvent
{ };

} // namespace ks
