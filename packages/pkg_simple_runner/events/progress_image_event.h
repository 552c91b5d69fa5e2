#pragma once

#include <string>

namespace ks
{

// An image that the runner page may show beside the progress of a run (a file path).
class ProgressImageEvent
{
public:
    std::string imagePath;

    friend bool operator==(const ProgressImageEvent&, const ProgressImageEvent&) = default;
};

} // namespace ks
