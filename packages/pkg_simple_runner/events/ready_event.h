#pragma once

namespace ks
{

// A run has ended, completed or failed: the runner page turns idle. Carries nothing.
class ReadyEvent
{
public:
    friend bool operator==(const ReadyEvent&, const ReadyEvent&) = default;
};

} // namespace ks
