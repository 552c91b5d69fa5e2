/*
 * An exception for an unset manifest value, whose text puts the class name before the message.
 */
#include "pkg_pubspec/exceptions/missing_value_exception.h"

namespace ks
{

MissingValueException::MissingValueException(const std::string& message)
    : Exception(message)
{ }

std::string MissingValueException::toString() const
{
    return "MissingValueException: " + message();
}

} // namespace ks
