/*
 * Tests the login, reset and version calls against the stub HTTP server of the TesselTest fixture.
 * The tests cover the segment encoding, the exact method and target of each request, and that
 * replies are returned raw whatever their status. They also check the error text when a connection
 * is refused, that a reset is sent at most once, and that over TLS a reset uses a connection of
 * its own. Requests are checked in the order the stub recorded them.
 */
#include "tessel_fixture.h"

#include "pkg_tessel_api/services/api_version_service.h"
#include "pkg_tessel_api/services/authentication_service.h"

#include "ks_testing/tls_front.h"

#include "ks_platform/http_exception.h"

using namespace ks;
using ks::testing::StubHttpServer;
using ks::testing::StubReply;
using tessel_test::TesselTest;

TEST(AuthenticationService, EncodesEachSegmentAsTheBase64OfItsUriComponentForm)
{
    // Each pair is an input text and its expected segment; the empty case must give an empty
    // segment rather than any placeholder.
    const std::pair<const char*, const char*> cases[] = {
        {"jan", "amFu"},
        {"a b", "YSUyMGI="}, // "a%20b"
        {"\xC3\xA9", "JUMzJUE5"}, // "%C3%A9"
        {"p@ss/w?rd", "cCU0MHNzJTJGdyUzRnJk"}, // "p%40ss%2Fw%3Frd": no "/" in the result
        {"jan.de.vries@example.invalid", "amFuLmRlLnZyaWVzJTQwZXhhbXBsZS5pbnZhbGlk"},
        {"", ""},
    };
    for (const auto& [text, segment] : cases)
        EXPECT_EQ(AuthenticationService::encodeSegment(text), segment) << text;
}

TEST_F(TesselTest, LoginResetAndVersionRequestTheirPaths)
{
    // One handler answers every request with the same JSON, so all six calls complete and get
    // recorded.
    server.setHandler([](const auto&) { return StubReply::json(R"({"status":"ok"})"); });
    AuthenticationService::doLogin("a b", "p@ss/w?rd");
    // Empty user and password give empty segments, hence the recorded target ending in "login//".
    AuthenticationService::doLogin("", "");
    AuthenticationService::doResetPassword("jan", "jan.de.vries@example.invalid", "nl_NL");
    // Uses the fixture's configured address, which has no path of its own, as the expected
    // "/api/version" target shows.
    ApiVersionService::getApiVersion();
    // The address is read by the caller and passed in; a trailing "/" doubles the separator.
    AuthenticationService::doLogin(server.url() + "/base/", "jan", "x", {});
    ApiVersionService::getApiVersion(server.url() + "/", {});

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 6u);
    const std::pair<const char*, const char*> expected[] = {
        {"GET", "/authentication/login/YSUyMGI=/cCU0MHNzJTJGdyUzRnJk"},
        {"GET", "/authentication/login//"},
        {"POST", "/authentication/reset/amFu/amFuLmRlLnZyaWVzJTQwZXhhbXBsZS5pbnZhbGlk/nl_NL"},
        {"GET", "/api/version"},
        {"GET", "/base//authentication/login/amFu/eA=="},
        {"GET", "//api/version"},
    };
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].method, expected[i].first);
        EXPECT_EQ(requests[i].target, expected[i].second);
        // No call sends a Content-Type header or a body, not even the POST.
        EXPECT_EQ(requests[i].header("Content-Type"), std::nullopt);
        EXPECT_EQ(requests[i].body, "");
    }
    // The reset is a POST without a body.
    EXPECT_EQ(requests[2].header("Content-Length"), "0");
}

TEST_F(TesselTest, TheRepliesComeBackAsTheyAreWhateverTheirStatus)
{
    // Replies are served in the order they were queued: the login gets the 200 JSON, and the
    // version call gets the 500 text.
    server.enqueue(StubReply::json(R"({"status":"ok","result":{"sessionId":"abc","customer":"#1:1",)"
                                   R"("customerName":"Korvel","user":"#2:1"}})"));
    server.enqueue(StubReply::text("3", "text/plain", 500));
    const HttpResponse login = AuthenticationService::doLogin("jan", "geheim");
    EXPECT_EQ(login.status, 200);
    EXPECT_EQ(login.text(),
              R"({"status":"ok","result":{"sessionId":"abc","customer":"#1:1",)"
              R"("customerName":"Korvel","user":"#2:1"}})");
    const HttpResponse version = ApiVersionService::getApiVersion();
    // An HTTP 500 reaches the caller as an ordinary response, not as an exception.
    EXPECT_EQ(version.status, 500);
    EXPECT_EQ(version.text(), "3");
}

TEST_F(TesselTest, AFailedRequestNamesTheHostButNotThePassword)
{
    // A port with no listener, so the connection is refused and no reply ever arrives.
    const auto port = StubHttpServer::unusedPort();
    useRestUrl("http://127.0.0.1:" + std::to_string(port));
    try {
        AuthenticationService::doLogin("jan", "geheim");
        ADD_FAILURE() << "the login completed";
    } catch (const HttpException& e) {
        const std::string text = e.what();
        // The message names the host and port but neither the user nor the password.
        EXPECT_EQ(text, "Connection failed: Connection refused (host 127.0.0.1, port " + std::to_string(port) + ").");
    }
    // Both other calls read the same configured address and fail the same way.
    EXPECT_THROW(ApiVersionService::getApiVersion(), HttpException);
    EXPECT_THROW(AuthenticationService::doResetPassword("jan", "j@example.invalid", "en_US"), HttpException);
}

// A reset sends the user a mail: a kept connection that dies before the reply never makes it go
// twice, as a reading request would.
TEST_F(TesselTest, APasswordResetIsSentAtMostOnce)
{
    // A first successful call leaves a kept connection, which the reset would otherwise reuse.
    server.enqueue(StubReply::text("3", "text/plain"));
    ApiVersionService::getApiVersion();
    // The stub closes the connection without replying to the next request; the queued ok reply
    // would only be used by a retry.
    server.enqueue(StubReply::close());
    server.enqueue(StubReply::json(R"({"status":"ok"})"));
    EXPECT_THROW(AuthenticationService::doResetPassword("jan", "j@example.invalid", "en_US"), HttpException);
    const auto requests = server.requests();
    // Only the version request and a single reset reached the server, so the failed reset was not
    // retried.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].target.starts_with("/authentication/reset/"));
}

TEST_F(TesselTest, OverTlsTheReadsShareAConnectionAndTheResetGoesOnAFreshOne)
{
    // A TLS front forwards to the stub server and counts its handshakes.
    ks::testing::TlsTestFront front(server.port());
    front.trustForEveryClient();
    useRestUrl(front.url());
    server.setHandler([](const auto&) { return StubReply::json(R"({"status":"ok","result":{}})"); });

    EXPECT_EQ(ApiVersionService::getApiVersion().status, 200);
    EXPECT_EQ(AuthenticationService::doLogin("jan", "s3cr3t").text(), R"({"status":"ok","result":{}})");
    // The version read and the login shared one connection: one handshake.
    EXPECT_EQ(front.handshakes(), 1u);
    EXPECT_EQ(AuthenticationService::doResetPassword("jan", "j@example.invalid", "en_US").status, 200);
    // The reset alone added a handshake, so it did not reuse the kept connection.
    EXPECT_EQ(front.handshakes(), 2u) << "the reset on a connection of its own";
    EXPECT_EQ(AuthenticationService::doLogin("jan", "s3cr3t").status, 200);
    // The login after the reset needs no new handshake.
    EXPECT_EQ(front.handshakes(), 2u);
    // All four requests reached the stub server through the front.
    EXPECT_EQ(server.requests().size(), 4u);
}
