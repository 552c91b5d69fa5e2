#pragma once

#include "ks_platform/exception.h"

namespace ks
{

// A value of the wrong kind where a specific one is required (a number where a text is read).
class TypeError : public Exception
{
public:
    using Exception::Exception;

    std::string toString() const override { return "TypeError: " + message(); }
};

} // namespace ks
