#pragma once

#include "ks_platform/event_bus.h"

namespace ks
{

// A run has ended, completed or failed: the runner page turns idle and says "Ready...". A run
// whose report could not be saved ends without that notice, so that its failure is the last word.
class ReadyEvent : public BusEvent
{
public:
    ReadyEvent() = default;
    explicit ReadyEvent(bool notice)
        : notice(notice)
    { }

    // Whether the runner page shows its ready notice.
    bool notice = true;
};

} // namespace ks
