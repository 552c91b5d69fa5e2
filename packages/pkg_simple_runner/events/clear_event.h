#pragma once

namespace ks
{

// Empties the log and the step trail. Fired at Start; a job may also send it on its port.
class ClearEvent
{
public:
    friend bool operator==(const ClearEvent&, const ClearEvent&) = default;
};

} // namespace ks
