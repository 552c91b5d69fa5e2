#pragma once

#include "ks_platform/event_bus.h"

#include <string>

namespace ks
{

// An image that the runner page may show beside the progress of a run (a file path).
class ProgressImageEvent : public BusEvent
{
public:
    explicit ProgressImageEvent(std::string imagePath)
        : imagePath(std::move(imagePath))
    { }

    std::string imagePath;
};

} // namespace ks
