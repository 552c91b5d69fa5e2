#pragma once

#include "ks_platform/exception.h"

#include <string>

namespace ks
{

// A mail that was not sent. The text names the relay's host and port and, when the relay refused
// the mail, its reply.
class SmtpException : public Exception
{
public:
    enum class Kind
    {
        InvalidMessage, // a sender, recipient or attachment the message format cannot carry
        HostNotFound, // the relay's host name does not resolve
        Connection, // an invalid address, a refused or broken connection
        Security, // no STARTTLS offered, the TLS handshake failed or the certificate was not trusted
        Refused, // the relay answered with an error
        Timeout, // no connection within the connect timeout, or nothing within the stall timeout
        Aborted, // the caller's stop token was triggered
    };

    SmtpException(Kind kind, const std::string& message, std::string host = {}, int port = 0);

    Kind kind() const { return m_kind; }
    const std::string& host() const { return m_host; }
    int port() const { return m_port; }

    std::string toString() const override;

private:
    Kind m_kind;
    std::string m_host;
    int m_port;
};

} // namespace ks
