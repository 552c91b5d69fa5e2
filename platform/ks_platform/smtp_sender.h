#pragma once

#include "ks_platform/mail_message.h"
#include "ks_platform/stop_token.h"

#include <chrono>
#include <string>

namespace ks
{

// Where and how mails go: a relay reached on a plain port, upgraded with STARTTLS (required), no
// login. The relay's certificate and host name are always verified.
struct SmtpServer
{
    std::string host;
    int port = 25;
    // A PEM file of the certificate authorities to trust in place of the system's store; empty:
    // the system's store. It chooses whom to trust, never whether to verify.
    std::string caFile;
    // Time allowed to set up the connection.
    std::chrono::milliseconds connectTimeout{30000};
    // Time allowed without a reply, a byte or a step of the TLS handshake.
    std::chrono::milliseconds stallTimeout{60000};

    // The build's mail relay and timeouts, trusting the system's store.
    static SmtpServer relay();
};

// What a successful send reports.
struct SendReport
{
    std::string messageId; // with its angle brackets
    std::chrono::system_clock::time_point connectionOpened;
    std::chrono::system_clock::time_point messageSendingStart;
    std::chrono::system_clock::time_point messageSendingEnd;

    // "Message successfully sent.", then when the connection was opened and when sending started
    // and finished.
    std::string toString() const;
};

// Sends mails over SMTP with libcurl. A send blocks until the relay has taken the mail or the send
// has failed with an SmtpException; a triggered stop token aborts it at once. Nothing of the
// conversation is logged.
class SmtpSender
{
public:
    explicit SmtpSender(SmtpServer server);

    const SmtpServer& server() const { return m_server; }

    SendReport send(const MailMessage& message, StopToken stop = {}) const;

private:
    SmtpServer m_server;
};

} // namespace ks
