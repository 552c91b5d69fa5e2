#pragma once

#include <optional>
#include <string>

namespace ks
{

// Progress of a job. With `secondary` false: item `current` of `total`. With `secondary` true:
// progress within the current item, and `message` names what is being worked on when present.
class ProgressEvent
{
public:
    int current = 0;
    int total = 0;
    bool secondary = false;
    std::optional<std::string> message;

    friend bool operator==(const ProgressEvent&, const ProgressEvent&) = default;
};

} // namespace ks
