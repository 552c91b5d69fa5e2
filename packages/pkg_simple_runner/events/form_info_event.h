#pragma once

#include <string>

namespace ks
{

// A form reports information to the runner.
class FormInfoEvent
{
public:
    std::string message;

    friend bool operator==(const FormInfoEvent&, const FormInfoEvent&) = default;
};

} // namespace ks
