#pragma once

#include "ks_testing/temp_home.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace ks::testing
{

// One attachment as the peer decoded it.
struct ReceivedAttachment
{
    std::string fileName;
    std::string contentType;
    std::string contentId;
    std::string disposition;
    std::string data;
};

// One mail as the peer received it, read back with an independent mail parser.
struct ReceivedMail
{
    std::string mailFrom; // the envelope sender
    std::vector<std::string> rcptTos; // the envelope recipients it accepted
    bool tls = false; // the mail came over a connection secured with STARTTLS
    std::string raw; // the message as sent
    std::string fromName;
    std::string fromAddress;
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::string subject; // decoded
    std::string messageId;
    std::string date;
    std::string text; // the decoded text body
    std::string html; // the decoded HTML body
    std::vector<ReceivedAttachment> attachments;
};

// A loopback mail relay (aiosmtpd, run by the system's python3) for the tests of the mail sender:
// STARTTLS offered and required, with a server certificate for 127.0.0.1 and localhost issued by a
// throw-away certificate authority made for this peer. A recipient whose address begins with
// "reject" is refused with 550. With `plain`, no STARTTLS is offered. Construction waits at most
// 20 s for the peer to listen and fails the test otherwise; the peer stops with the object.
class SmtpTestPeer
{
public:
    explicit SmtpTestPeer(bool plain = false);
    ~SmtpTestPeer();
    SmtpTestPeer(const SmtpTestPeer&) = delete;
    SmtpTestPeer& operator=(const SmtpTestPeer&) = delete;

    int port() const { return m_port; }
    // The PEM file of the throw-away certificate authority that issued the peer's certificate.
    std::string caFile() const { return (m_dir.path() / "ca.pem").string(); }

    // The mails received so far, in order of arrival.
    std::vector<ReceivedMail> mails() const;
    // Waits at most `timeout` until `count` mails have arrived; returns what has arrived by then.
    std::vector<ReceivedMail> waitForMails(std::size_t count,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    void makeCertificates();

    TempDir m_dir;
    int m_pid = -1;
    int m_port = 0;
};

} // namespace ks::testing
