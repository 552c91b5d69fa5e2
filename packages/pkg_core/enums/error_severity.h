#pragma once

#include <string>

namespace ks
{

// The severity of a log entry. The log viewer colours a message by the value's position, so the
// order is fixed.
enum class ErrorSeverity
{
    error,
    warning,
    info,
};

// "ErrorSeverity.error", ...
std::string toString(ErrorSeverity severity);

} // namespace ks
