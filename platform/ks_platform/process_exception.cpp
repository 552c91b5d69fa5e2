/*
 * Exception raised when a program cannot be started; its text gets a fixed prefix.
 */
#include "ks_platform/process_exception.h"

namespace ks
{

ProcessException::ProcessException(const std::string& message)
    : Exception(message)
{ }

std::string ProcessException::toString() const
{
    return "ProcessException: " + message();
}

} // namespace ks
