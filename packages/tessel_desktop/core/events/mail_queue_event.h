#pragma once

#include "ks_platform/event_bus.h"

namespace ks
{

// On the local event bus: the mail queue changed.
class MailQueueEvent : public BusEvent
{ };

} // namespace ks
