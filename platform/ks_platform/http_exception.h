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

    // `osError` is the operating system's error code behind a failed connection (errno, e.g.
    // ECONNREFUSED), 0 when there is none.
    HttpException(Kind kind, const std::string& message, std::string host, int port, int osError = 0);

    Kind kind() const { return m_kind; }
    const std::string& host() const { return m_host; }
    int port() const { return m_port; }
    int osError() const { return m_osError; }

    std::string toString() const override;

private:
    Kind m_kind;
    std::string m_host;
    int m_port;
    int m_osError;
};

} // namespace ks
