#pragma once

namespace ks
{

// A run has started: the runner page turns busy. Carries nothing; every instance is the same.
class BusyEvent
{
public:
    friend bool operator==(const BusyEvent&, const BusyEvent&) = default;
};

} // namespace ks
