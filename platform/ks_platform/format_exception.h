#pragma once

#include "ks_platform/exception.h"

namespace ks
{

// Text that does not have the form a reader expects (a version, a constraint, JSON).
class FormatException : public Exception
{
public:
    using Exception::Exception;

    std::string toString() const override { return "FormatException: " + message(); }
};

} // namespace ks
