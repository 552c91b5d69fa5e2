#pragma once

#include "ks_platform/event_bus.h"

namespace ks
{

// On the local event bus: an information message was published; it carries no text.
class SimpleInfoEvent : public BusEvent
{ };

} // namespace ks
