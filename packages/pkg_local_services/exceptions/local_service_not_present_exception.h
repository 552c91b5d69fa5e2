#pragma once

#include "ks_platform/exception.h"

namespace ks
{

// A required local tool is missing. The message is the install hint for the user (one or more
// lines), or, from LocalServices::require, the hints of every missing tool.
class LocalServiceNotPresentException : public Exception
{
public:
    explicit LocalServiceNotPresentException(const std::string& message);

    // "LocalServiceNotPresentException: <message>"
    std::string toString() const override;
};

} // namespace ks
