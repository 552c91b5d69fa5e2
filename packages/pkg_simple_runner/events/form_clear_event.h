#pragma once

namespace ks
{

// Handled by the runner as ClearEvent.
class FormClearEvent
{
public:
    friend bool operator==(const FormClearEvent&, const FormClearEvent&) = default;
};

} // namespace ks
