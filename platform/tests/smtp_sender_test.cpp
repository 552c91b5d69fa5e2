/*
 * Tests ks::SmtpSender against SmtpTestPeer, a local relay that records what it receives, and
 * against raw loopback sockets. One STARTTLS peer is shared by the suite, so a test counts the
 * mails before sending and waits for one more. Tests needing other behaviour build their own peer
 * or a SilentListener. Failures are caught by failureOf and checked by SmtpException kind and by a
 * message that names host and port.
 */
#include "ks_platform/secrets.h"
#include "ks_platform/smtp_exception.h"
#include "ks_platform/smtp_sender.h"

#include "ks_testing/smtp_test_peer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <thread>

using ks::MailAttachment;
using ks::MailMessage;
using ks::SmtpException;
using ks::SmtpSender;
using ks::SmtpServer;
using ks::testing::SmtpTestPeer;
using namespace std::chrono_literals;
using Kind = SmtpException::Kind;

namespace
{

MailMessage sample()
{
    // Mixes To and Cc, non-ASCII subject and body, a line holding a single dot, and HTML that
    // refers to an attachment by content id.
    MailMessage message;
    message.from = {"no-reply@maker.invalid", "korvel_shop_duplicates_report"};
    message.recipients = {"feedback@maker.invalid"};
    message.ccRecipients = {"a@maker.invalid", "b@maker.invalid"};
    message.subject = "[FEEDBACK] korvel_shop_duplicates_report 0.0.12 \xE2\x9C\x93";
    message.text = "first\r\n\r\nsecond \xC3\xA9\r\n.\r\n";
    message.html = "<p>first</p><p><img src=\"cid:screenshot@1.0\" alt=\"screenshot\"/></p>";
    return message;
}

SmtpServer serverFor(const SmtpTestPeer& peer, std::string caFile)
{
    // The third field is the CA file; the fourth and fifth are the connect and stall timeouts, as
    // the timeout tests show.
    return SmtpServer{"127.0.0.1", peer.port(), std::move(caFile), 5s, 5s};
}

// Returns the exception the send throws; if the send succeeds, a test failure is recorded.
SmtpException failureOf(const SmtpSender& sender, const MailMessage& message, ks::StopToken stop = {})
{
    try {
        sender.send(message, stop);
    } catch (const SmtpException& e) {
        return e;
    }
    // Only reached when send returned normally.
    ADD_FAILURE() << "the mail was sent";
    return SmtpException(Kind::Connection, "");
}

// A loopback port that accepts connections (the kernel completes them) but never says a word.
class SilentListener
{
public:
    SilentListener()
    {
        // Binding with the zeroed port lets the kernel choose a free one, read back through
        // getsockname.
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_socket, 8);
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(m_socket); }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

int closedPort()
{
    SilentListener listener;
    // The listener closes on return, so a connection to this port is expected to be refused.
    return listener.port(); // closed again when the listener goes
}

class SmtpSenderTest : public ::testing::Test
{
protected:
    // One peer for the whole suite, created before the first test and deleted after the last.
    static void SetUpTestSuite() { s_peer = new SmtpTestPeer(); }
    static void TearDownTestSuite()
    {
        delete s_peer;
        s_peer = nullptr;
    }
    static SmtpTestPeer* s_peer;
};

SmtpTestPeer* SmtpSenderTest::s_peer = nullptr;

} // namespace

TEST_F(SmtpSenderTest, SendsOverStartTlsWhatTheRelayReadsBack)
{
    MailMessage message = sample();
    // Binary data: an 8-byte header, 5000 zero bytes and a dot line at the end, which the transfer
    // must pass unchanged.
    std::istringstream png(std::string("\x89PNG\r\n\x1a\n", 8) + std::string(5000, '\0') + ".\r\n");
    message.attachments.push_back(MailAttachment::fromStream(png, "image/png", "screenshot.png", "<screenshot@1.0>"));
    // Counting first lets the shared peer still hold mails from earlier tests.
    const std::size_t before = s_peer->mails().size();

    const auto report = SmtpSender(serverFor(*s_peer, s_peer->caFile())).send(message);

    const auto mails = s_peer->waitForMails(before + 1);
    ASSERT_EQ(mails.size(), before + 1);
    const auto& mail = mails.back();
    EXPECT_TRUE(mail.tls);
    EXPECT_EQ(mail.mailFrom, "no-reply@maker.invalid");
    // Envelope recipients are the To addresses followed by the Cc addresses, in order.
    EXPECT_EQ(mail.rcptTos, (std::vector<std::string>{"feedback@maker.invalid", "a@maker.invalid", "b@maker.invalid"}));
    EXPECT_EQ(mail.fromName, "korvel_shop_duplicates_report");
    EXPECT_EQ(mail.fromAddress, "no-reply@maker.invalid");
    EXPECT_EQ(mail.to, std::vector<std::string>{"feedback@maker.invalid"});
    EXPECT_EQ(mail.cc, (std::vector<std::string>{"a@maker.invalid", "b@maker.invalid"}));
    EXPECT_EQ(mail.subject, message.subject);
    // The Message-Id header matches the one the report returns.
    EXPECT_EQ(mail.messageId, report.messageId);
    EXPECT_FALSE(mail.date.empty());
    // The line of a single dot survived the SMTP escaping.
    EXPECT_EQ(mail.text, message.text);
    EXPECT_EQ(mail.html, message.html);
    ASSERT_EQ(mail.attachments.size(), 1u);
    EXPECT_EQ(mail.attachments[0].fileName, "screenshot.png");
    EXPECT_EQ(mail.attachments[0].contentType, "image/png");
    EXPECT_EQ(mail.attachments[0].contentId, "<screenshot@1.0>");
    EXPECT_EQ(mail.attachments[0].disposition, "attachment");
    EXPECT_EQ(mail.attachments[0].data, message.attachments[0].data);
    EXPECT_NE(report.toString().find("Message successfully sent."), std::string::npos);
    EXPECT_LE(report.connectionOpened, report.messageSendingStart);
    EXPECT_LE(report.messageSendingStart, report.messageSendingEnd);
}

// Whoever composed the mail, no held secret leaves in it.
TEST_F(SmtpSenderTest, NoMailCarriesAHeldSecret)
{
    // The secret is placed straight into subject and bodies; searching the raw received data also
    // covers headers and encoded parts.
    const ks::Secrets::Hold session({"0a1b-session"}, "[session id]");
    MailMessage message = sample();
    message.subject = "about 0a1b-session";
    message.text = "GET /rest/0a1b-session failed";
    message.html = "<p>GET /rest/0a1b-session failed</p>";
    const std::size_t before = s_peer->mails().size();

    SmtpSender(serverFor(*s_peer, s_peer->caFile())).send(message);

    const auto mails = s_peer->waitForMails(before + 1);
    ASSERT_EQ(mails.size(), before + 1);
    EXPECT_EQ(mails.back().raw.find("0a1b"), std::string::npos);
    EXPECT_EQ(mails.back().subject, "about [session id]");
    EXPECT_EQ(mails.back().text, "GET /rest/[session id] failed");
    EXPECT_EQ(mails.back().html, "<p>GET /rest/[session id] failed</p>");
}

TEST_F(SmtpSenderTest, AnUntrustedCertificateFailsTheSend)
{
    // The system's store does not know the throw-away authority: verification is not skipped.
    const std::size_t before = s_peer->mails().size();
    // With an empty CA file the peer's certificate must fail verification, and no mail may arrive.
    const SmtpException e = failureOf(SmtpSender(serverFor(*s_peer, "")), sample());
    EXPECT_EQ(e.kind(), Kind::Security);
    EXPECT_NE(e.message().find("certificate"), std::string::npos) << e.message();
    EXPECT_NE(e.message().find("(host 127.0.0.1, port " + std::to_string(s_peer->port()) + ")."), std::string::npos);
    EXPECT_EQ(s_peer->mails().size(), before);
}

TEST_F(SmtpSenderTest, ARefusedRecipientFailsWithTheRelaysReply)
{
    MailMessage message = sample();
    // The peer refuses this address; the whole send fails and carries the relay's 550 reply.
    message.ccRecipients.push_back("rejected@maker.invalid");
    const SmtpException e = failureOf(SmtpSender(serverFor(*s_peer, s_peer->caFile())), message);
    EXPECT_EQ(e.kind(), Kind::Refused);
    EXPECT_NE(e.message().find("550 5.1.1 No such user here"), std::string::npos) << e.message();
}

TEST(SmtpSender, ARelayWithoutStartTlsGetsNoMail)
{
    // This peer does not offer STARTTLS, as the expected message shows; the sender must stop
    // rather than send in clear.
    SmtpTestPeer plain(true);
    const SmtpException e = failureOf(SmtpSender(SmtpServer{"127.0.0.1", plain.port(), {}, 5s, 5s}), sample());
    EXPECT_EQ(e.kind(), Kind::Security);
    EXPECT_EQ(e.message(),
              "The mail relay does not offer STARTTLS (host 127.0.0.1, port " + std::to_string(plain.port()) + ").");
    EXPECT_TRUE(plain.mails().empty());
}

TEST(SmtpSender, TransportFailuresNameHostAndPort)
{
    const int port = closedPort();
    SmtpException e = failureOf(SmtpSender(SmtpServer{"127.0.0.1", port, {}, 2s, 2s}), sample());
    EXPECT_EQ(e.kind(), Kind::Connection);
    EXPECT_EQ(e.message(),
              "Connection failed: Connection refused (host 127.0.0.1, port " + std::to_string(port) + ").");

    // A host name with blanks also fails as Connection; its text is not fixed here.
    e = failureOf(SmtpSender(SmtpServer{"host with blank", 25, {}, 2s, 2s}), sample());
    EXPECT_EQ(e.kind(), Kind::Connection);
}

TEST(SmtpSender, ASilentRelayEndsWithinTheStallTimeout)
{
    SilentListener silent;
    const auto start = std::chrono::steady_clock::now();
    // The connection is accepted at once with a 2 s connect timeout; the 300 ms stall timeout then
    // runs out waiting for the greeting.
    const SmtpException e = failureOf(SmtpSender(SmtpServer{"127.0.0.1", silent.port(), {}, 2s, 300ms}), sample());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(e.kind(), Kind::Timeout);
    EXPECT_EQ(e.message(),
              "The mail relay did not answer for 300 ms (host 127.0.0.1, port " + std::to_string(silent.port()) + ").");
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 3s);
}

// The connect timeout is about reaching the relay; one that takes the connection and then says
// nothing is judged by the stall timeout, with its own text, even when that is the longer one.
TEST(SmtpSender, ARelayThatTakesTheConnectionAndNeverAnswersIsNoMissingConnection)
{
    SilentListener silent;
    const auto start = std::chrono::steady_clock::now();
    // The 300 ms connect timeout must not fire, since the connection does complete; the longer
    // 1500 ms stall timeout decides.
    const SmtpException e = failureOf(SmtpSender(SmtpServer{"127.0.0.1", silent.port(), {}, 300ms, 1500ms}), sample());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(e.kind(), Kind::Timeout);
    EXPECT_EQ(e.message(),
              "The mail relay did not answer for 1500 ms (host 127.0.0.1, port " + std::to_string(silent.port())
                  + ").");
    EXPECT_GE(took, 1500ms);
    EXPECT_LT(took, 10s);
}

TEST(SmtpSender, AStopRequestAbortsAtOnce)
{
    SilentListener silent;
    ks::StopSource stop;
    // The stop comes after 100 ms, long before either 10 s timeout, so only the stop can end the
    // send within 3 s.
    std::thread stopper([&] {
        std::this_thread::sleep_for(100ms);
        stop.requestStop();
    });
    const auto start = std::chrono::steady_clock::now();
    const SmtpException e
        = failureOf(SmtpSender(SmtpServer{"127.0.0.1", silent.port(), {}, 10s, 10s}), sample(), stop.token());
    stopper.join();
    EXPECT_EQ(e.kind(), Kind::Aborted);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}
