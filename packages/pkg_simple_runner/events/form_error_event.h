#pragma once

#include <string>

namespace ks
{

// A form reports an error to the runner.
class FormErrorEvent
{
public:
    std::string message;

    friend bool operator==(const FormErrorEvent&, const FormErrorEvent&) = default;
};

} // namespace ks
