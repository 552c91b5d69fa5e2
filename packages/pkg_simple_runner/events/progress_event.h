#pragma once

#include "ks_platform/event_bus.h"

#include <optional>
#include <string>

namespace ks
{

// Progress of a job. With `secondary` false: item `current` of `total`. With `secondary` true:
// progress within the current item, and `message` names what is being worked on when present.
class ProgressEvent : public BusEvent
{
public:
    ProgressEvent(int current, int total, bool secondary = false, std::optional<std::string> message = std::nullopt)
        : current(current)
        , total(total)
        , secondary(secondary)
        , message(std::move(message))
    { }

    int current;
    int total;
    bool secondary;
    std::optional<std::string> message;
};

} // namespace ks
