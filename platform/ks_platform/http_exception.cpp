/*
 * Stores a failed request's kind, reason, peer host and port, and OS error beside its message; its
 * text prefixes the class name.
 */
#include "ks_platform/http_exception.h"

namespace ks
{

HttpException::HttpException(
    Kind kind, const std::string& message, std::string host, int port, int osError, Reason reason)
    : Exception(message)
    , m_kind(kind)
    , m_reason(reason)
    , m_host(std::move(host))
    , m_port(port)
    , m_osError(osError)
{ }

std::string HttpException::toString() const
{
    return "HttpException: " + message();
}

} // namespace ks
