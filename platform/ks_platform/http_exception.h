#pragma once

#include "ks_platform/exception.h"

#include <string>

namespace ks
{

// A request that failed before a reply was read. The text names the peer's host and port, never
// the address: request paths carry session ids and encoded passwords.
class HttpException : public Exception
{
public:
    enum class Kind
    {
        InvalidAddress, // not an absolute http or https URL
        Transport, // refused, unknown host, broken connection, no reply, TLS failure
        Timeout, // no connection within the connect timeout, or no byte within the stall timeout
        Aborted, // the caller's stop token was triggered
    };

    // Why no reply came, as far as the transport tells, for texts that a user reads.
    enum class Reason
    {
        Other,
        Refused, // nothing listens on the port
        HostNotFound, // the name did not resolve
        Unreachable, // no route to the host, or the connection failed otherwise
        ConnectionBroken, // closed or reset before the whole reply was in
        CertificateUntrusted, // issued by an authority that is not trusted, or not a valid chain
        CertificateWrongHost, // a valid certificate, but for another host name
        CertificateExpired,
        TlsFailed, // the secure connection could not be set up for another reason
    };

    // `osError` is the operating system's error code behind a failed connection (errno, e.g.
    // ECONNREFUSED), 0 when there is none.
    HttpException(Kind kind,
                  const std::string& message,
                  std::string host,
                  int port,
                  int osError = 0,
                  Reason reason = Reason::Other);

    Kind kind() const { return m_kind; }
    Reason reason() const { return m_reason; }
    const std::string& host() const { return m_host; }
    int port() const { return m_port; }
    int osError() const { return m_osError; }

    std::string toString() const override;

private:
    Kind m_kind;
    Reason m_reason;
    std::string m_host;
    int m_port;
    int m_osError;
};

} // namespace ks
