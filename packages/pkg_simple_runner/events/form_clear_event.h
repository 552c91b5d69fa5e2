#pragma once

#include "ks_platform/event_bus.h"

namespace ks
{

// Handled by the runner as ClearEvent.
class FormClearEvent : public BusEvent
{ };

} // namespace ks
