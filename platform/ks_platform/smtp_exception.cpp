/*
 * Stores the kind and the relay's host and port beside the message, which prints with a fixed
 * prefix.
 */
#include "ks_platform/smtp_exception.h"

namespace ks
{

SmtpException::SmtpException(Kind kind, const std::string& message, std::string host, int port)
    : Exception(message)
    , m_kind(kind)
    , m_host(std::move(host))
    , m_port(port)
{ }

std::string SmtpException::toString() const
{
    return "SmtpException: " + message();
}

} // namespace ks
