/*
 * Exception keeps its message in std::runtime_error, so what() and message() return it, and keeps
 * any stack trace beside it; withStackTrace gets one from captureStackTrace.
 */
#include "ks_platform/exception.h"

#include "ks_platform/stack_trace.h"

namespace ks
{

Exception::Exception(const std::string& message)
    : std::runtime_error(message)
{ }

Exception::Exception(const std::string& message, std::string stackTrace)
    : std::runtime_error(message)
    , m_stackTrace(std::move(stackTrace))
{ }

Exception Exception::withStackTrace(const std::string& message)
{
    return Exception(message, captureStackTrace(1));
}

std::string Exception::toString() const
{
    return "Exception: " + message();
}

} // namespace ks
