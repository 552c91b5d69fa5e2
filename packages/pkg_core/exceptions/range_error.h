#pragma once

#include "ks_platform/exception.h"

namespace ks
{

// A position or count outside the range the operation accepts.
class RangeError : public Exception
{
public:
    using Exception::Exception;

    std::string toString() const override { return "RangeError: " + message(); }
};

} // namespace ks
