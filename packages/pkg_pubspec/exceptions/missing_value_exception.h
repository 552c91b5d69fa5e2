#pragma once

#include "ks_platform/exception.h"

namespace ks
{

// A manifest value that an operation needs is unset (an installer name without a version).
class MissingValueException : public Exception
{
public:
    explicit MissingValueException(const std::string& message);

    // "MissingValueException: <message>"
    std::string toString() const override;
};

} // namespace ks
