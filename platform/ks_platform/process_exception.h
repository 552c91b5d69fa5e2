#pragma once

#include "ks_platform/exception.h"

namespace ks
{

// A process that could not be started (missing, not executable, not an absolute path).
class ProcessException : public Exception
{
public:
    explicit ProcessException(const std::string& message);

    // "ProcessException: <message>"
    std::string toString() const override;
};

} // namespace ks
