// The client over TLS, against a loopback TLS front with a throw-away authority made for the run.

#include "ks_platform/http_client.h"
#include "ks_platform/http_exception.h"

#include "ks_testing/stub_http_server.h"
#include "ks_testing/tls_front.h"

#include <gtest/gtest.h>

using ks::HttpClient;
using ks::HttpException;
using ks::HttpOptions;
using ks::testing::StubHttpServer;
using ks::testing::StubReply;
using ks::testing::TlsCertificate;
using ks::testing::TlsTestFront;
using namespace std::chrono_literals;

namespace
{

// Options that verify the server against the authority file passed in; the two time limits and the
// flag are the same for every test in this file.
HttpOptions trusting(const std::string& caFile)
{
    HttpOptions options{5000ms, 10s, true};
    options.caFile = caFile;
    return options;
}

} // namespace

// Five reads share one handshake, and the POST marked at-most-once opens a second connection. The
// read after it goes back to the kept connection, so the count stays at two.
TEST(HttpClientTls, ReadsShareOneKeptConnectionAndARequestThatChangesSomethingGoesOnAFreshOne)
{
    StubHttpServer server;
    server.setHandler([](const auto& request) { return StubReply::text("reply to " + request.target, "text/plain"); });
    // The front takes TLS on its own port, forwards the plain requests to the stub server's port
    // and counts handshakes, both completed and failed.
    const TlsTestFront front(server.port());
    HttpClient client(trusting(front.caFile()));

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(client.get(front.url() + "/read/" + std::to_string(i)).body, "reply to /read/" + std::to_string(i));
    EXPECT_EQ(front.handshakes(), 1u);

    // The request is method, URL, two empty members and the at-most-once flag; only the flag
    // differs from a plain POST.
    const auto reset = client.send({"POST", front.url() + "/reset", {}, {}, /*atMostOnce=*/true});
    EXPECT_EQ(reset.body, "reply to /reset");
    EXPECT_EQ(front.handshakes(), 2u) << "the reset on a connection of its own";

    EXPECT_EQ(client.get(front.url() + "/read/again").body, "reply to /read/again");
    EXPECT_EQ(front.handshakes(), 2u) << "reads go on over the connection kept before";
    EXPECT_EQ(front.failedHandshakes(), 0u);
    // The back-end sees 5 reads, the reset and the last read, for 7 requests in all.
    EXPECT_EQ(server.requests().size(), 7u);
}

TEST(HttpClientTls, ACertificateThatFailsVerificationFailsTheCallWithTheReasonAndSendsNothing)
{
    struct Case
    {
        const char* name;
        TlsCertificate certificate;
        bool trustTheAuthority; // false: the system's store
        HttpException::Reason reason;
        std::string text; // before " (host ..."
    };
    const Case cases[] = {
        {"unknown authority", TlsCertificate::UnknownAuthority, true, HttpException::Reason::CertificateUntrusted,
         "Certificate not trusted: SSL certificate problem: unable to get local issuer certificate"},
        {"the system's store", TlsCertificate::Trusted, false, HttpException::Reason::CertificateUntrusted,
         "Certificate not trusted: SSL certificate problem: unable to get local issuer certificate"},
        {"another host", TlsCertificate::OtherHost, true, HttpException::Reason::CertificateWrongHost,
         "Certificate for another host: SSL: no alternative certificate subject name matches target host name "
         "'127.0.0.1'"},
        {"expired", TlsCertificate::Expired, true, HttpException::Reason::CertificateExpired,
         "Certificate expired: SSL certificate problem: certificate has expired"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StubHttpServer server;
        const TlsTestFront front(server.port(), c.certificate);
        // In the second case the certificate is signed by the run's authority, but that
        // authority's file is not passed, so the client must reject it.
        HttpClient client(trusting(c.trustTheAuthority ? front.caFile() : std::string()));
        try {
            client.post(front.url() + "/rest/secret-session", "address=x&data=y");
            // Reached only if the post returned normally, which turns a missing failure into a
            // test failure instead of a silent pass.
            ADD_FAILURE() << "the request did not fail";
        } catch (const HttpException& e) {
            EXPECT_EQ(e.kind(), HttpException::Kind::Transport);
            EXPECT_EQ(e.reason(), c.reason) << e.what();
            EXPECT_EQ(std::string(e.what()), c.text + " (host 127.0.0.1, port " + std::to_string(front.port()) + ").");
        }
        // Verification fails during the handshake, before the front forwards anything, so the
        // back-end's connection count stays at zero.
        EXPECT_EQ(server.connectionCount(), 0u) << "nothing reached the back-end";
    }
}
