#pragma once

#include <string>

namespace ks
{

// Asks the runner to move on to another route once a run allows it (see CanForwardToProvider).
class ForwardToEvent
{
public:
    std::string route;

    friend bool operator==(const ForwardToEvent&, const ForwardToEvent&) = default;
};

} // namespace ks
