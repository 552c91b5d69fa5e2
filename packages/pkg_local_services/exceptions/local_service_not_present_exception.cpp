/*
 * Implements the missing-tool exception, whose text form puts the class name before the message.
 */
#include "pkg_local_services/exceptions/local_service_not_present_exception.h"

namespace ks
{

LocalServiceNotPresentException::LocalServiceNotPresentException(const std::string& message)
    : Exception(message)
{ }

std::string LocalServiceNotPresentException::toString() const
{
    return "LocalServiceNotPresentException: " + message();
}

} // namespace ks
