#pragma once

#include "ks_platform/event_bus.h"

namespace ks
{

// A run has started: the runner page turns busy. Carries nothing; every instance is the same.
class BusyEvent : public BusEvent
{ };

} // namespace ks
