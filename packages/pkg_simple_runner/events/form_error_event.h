#pragma once

#include "ks_platform/event_bus.h"

#include <string>

namespace ks
{

// A form reports an error to the runner.
class FormErrorEvent : public BusEvent
{
public:
    explicit FormErrorEvent(std::string message)
        : message(std::move(message))
    { }

    std::string message;
};

} // namespace ks
