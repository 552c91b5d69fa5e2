#pragma once

#include "ks_platform/exception.h"

namespace ks
{

// Text that a reader cannot make sense of: a version, a constraint, a number.
class FormatException : public Exception
{
public:
    explicit FormatException(const std::string& message);

    // "FormatException: <message>"
    std::string toString() const override;
};

} // namespace ks
