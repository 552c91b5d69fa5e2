#pragma once

#include "ks_platform/event_bus.h"

#include <string>

namespace ks
{

// A form reports information to the runner.
class FormInfoEvent : public BusEvent
{
public:
    explicit FormInfoEvent(std::string message)
        : message(std::move(message))
    { }

    std::string message;
};

} // namespace ks
