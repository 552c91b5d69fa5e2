#pragma once

#include "ks_platform/event_bus.h"

#include <string>

namespace ks
{

// Asks the runner to move on to another route once a run allows it (see CanForwardToProvider).
class ForwardToEvent : public BusEvent
{
public:
    explicit ForwardToEvent(std::string route)
        : route(std::move(route))
    { }

    std::string route;
};

} // namespace ks
