/*
 * A subclass of Exception that changes only the prefix toString puts before the message.
 */
#include "ks_platform/format_exception.h"

namespace ks
{

FormatException::FormatException(const std::string& message)
    : Exception(message)
{
}

std::string FormatException::toString() const
{
    return "FormatException: " + message();
}

} // namespace ks
