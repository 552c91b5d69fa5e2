/*
 * Tests HttpClient against a local StubHttpServer, comparing the exact bytes of each request and
 * counting the connections used. Transport failures and timeouts must raise an HttpException with
 * the right kind and a message that names the host and port. Redirects come back as replies, only
 * http and https addresses are accepted, a stop token aborts promptly, and each thread has a
 * client of its own. The rate and total-time limits are driven through a trickling FaultyProxy,
 * and FullBacklog gives a port that never answers. The last test checks that a request marked as
 * changing something is never sent again on a kept connection.
 */
#include "ks_platform/http_client.h"
#include "ks_platform/http_exception.h"

#include "ks_testing/faulty_proxy.h"
#include "ks_testing/stub_http_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

using ks::HttpClient;
using ks::HttpException;
using ks::HttpOptions;
using ks::testing::StubHttpServer;
using ks::testing::StubReply;
using namespace std::chrono_literals;

namespace
{

// Short enough for a refused or unanswered connection to fail soon, long enough for a loopback
// reply on a loaded machine.
HttpOptions fastOptions(bool reuse = true)
{
    // The fields are the connect timeout, the timeout for a stall with no data, and whether to
    // reuse connections.
    return HttpOptions{2000ms, 5s, reuse};
}

// Runs `request` and returns the failure it ends with.
template <class Request>
HttpException failureOf(Request&& request)
{
    // The caught exception is returned by value. If the request returns normally, the test is
    // marked failed and a Transport exception with an empty host and port 0 is returned so the
    // caller can go on.
    try {
        request();
    } catch (const HttpException& e) {
        return e;
    }
    ADD_FAILURE() << "the request did not fail";
    return HttpException(HttpException::Kind::Transport, "", "", 0);
}

// A loopback port that takes no new connection: its listener never accepts and its backlog is
// full, so the kernel drops further connection attempts and a client waits for its connect timeout.
class FullBacklog
{
public:
    // Binding port 0 of loopback lets the kernel choose a free port, which getsockname reads back.
    FullBacklog()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 0);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // The listener never accepts, so with a backlog of 0 these non-blocking connects fill the
        // queue. Because they are non-blocking, they return without waiting.
        for (int& filler : m_fillers) {
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
    }
    ~FullBacklog()
    {
        // The fillers are closed before the listener they queued on.
        for (const int filler : m_fillers)
            ::close(filler);
        ::close(m_listener);
    }
    FullBacklog(const FullBacklog&) = delete;
    FullBacklog& operator=(const FullBacklog&) = delete;

    int port() const { return m_port; }

private:
    int m_listener = -1;
    int m_fillers[3] = {-1, -1, -1};
    int m_port = 0;
};

} // namespace

TEST(HttpClient, SendsGetPostAndPutAndReturnsTheReplyAsIs)
{
    StubHttpServer server;
    server.enqueue(StubReply::text("plain", "text/plain", 200));
    server.enqueue(StubReply::json("{\"status\":\"error\"}", 500));
    // A 204 with an empty body and a header whose value holds a space, to check that the value
    // comes back whole.
    server.enqueue(StubReply{204, {{"X-Thing", "a b"}}, "", {}, false});
    HttpClient client(fastOptions());

    const auto got = client.get(server.url() + "/api/version", {{"X-Extra", "1"}});
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "plain");
    // The content type passed to StubReply::text comes back as the reply's content-type header.
    EXPECT_EQ(got.header("content-type"), "text/plain");
    const auto posted = client.post(server.url() + "/rest/id", "a=1&b=2",
                                    {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}});
    EXPECT_EQ(posted.status, 500);
    EXPECT_EQ(posted.text(), "{\"status\":\"error\"}");
    const auto put = client.put(server.url() + "/api/record/p/1", "");
    EXPECT_EQ(put.status, 204);
    EXPECT_EQ(put.header("X-Thing"), "a b");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    EXPECT_EQ(requests[0].raw, "GET /api/version HTTP/1.1\r\nHost: " + host + "\r\nAccept: */*\r\nX-Extra: 1\r\n\r\n");
    // Content-Length is the body's byte count: "a=1&b=2" is 7.
    EXPECT_EQ(requests[1].raw,
              "POST /rest/id HTTP/1.1\r\nHost: " + host
                  + "\r\nAccept: */*\r\nContent-Type: application/x-www-form-urlencoded; charset=utf-8\r\n"
                    "Content-Length: 7\r\n\r\na=1&b=2");
    // A body without a content type is sent without one; an empty body still has its length.
    EXPECT_EQ(requests[2].raw,
              "PUT /api/record/p/1 HTTP/1.1\r\nHost: " + host + "\r\nAccept: */*\r\nContent-Length: 0\r\n\r\n");
}

TEST(HttpClient, EachRequestOnAKeptClientSendsOnlyItsOwnMethodHeadersAndBody)
{
    // The client keeps its settings from one request to the next: nothing of the request before
    // may leak into the next one.
    StubHttpServer server;
    server.setHandler([](const auto&) { return StubReply::text("x", "text/plain"); });
    HttpClient client(fastOptions());
    const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
    struct Case
    {
        ks::HttpRequest request;
        std::string raw;
    };
    // The cases vary method, headers and body from one request to the next, so any setting left
    // over would show. A GET given a body sends neither the body nor a length, and an empty POST
    // after a POST with a body still sends Content-Length: 0.
    const Case cases[] = {
        {{"PUT", server.url() + "/a", {{"X-One", "1"}}, "put"},
         "PUT /a HTTP/1.1\r\n" + host + "Accept: */*\r\nX-One: 1\r\nContent-Length: 3\r\n\r\nput"},
        {{"POST", server.url() + "/a", {{"X-One", "1"}}, "post"},
         "POST /a HTTP/1.1\r\n" + host + "Accept: */*\r\nX-One: 1\r\nContent-Length: 4\r\n\r\npost"},
        {{"GET", server.url() + "/b?q=1", {}, ""}, "GET /b?q=1 HTTP/1.1\r\n" + host + "Accept: */*\r\n\r\n"},
        {{"POST", server.url() + "/b", {{"Content-Type", "text/plain"}}, ""},
         "POST /b HTTP/1.1\r\n" + host + "Accept: */*\r\nContent-Type: text/plain\r\nContent-Length: 0\r\n\r\n"},
        {{"POST", server.url() + "/b", {{"Content-Type", "text/plain"}}, "again"},
         "POST /b HTTP/1.1\r\n" + host + "Accept: */*\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nagain"},
        {{"GET", server.url() + "/c", {{"X-Two", "2"}}, "ignored"},
         "GET /c HTTP/1.1\r\n" + host + "Accept: */*\r\nX-Two: 2\r\n\r\n"},
        {{"PUT", server.url() + "/c", {}, ""},
         "PUT /c HTTP/1.1\r\n" + host + "Accept: */*\r\nContent-Length: 0\r\n\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client.send(c.request).body, "x");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    for (std::size_t i = 0; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].raw, cases[i].raw) << i;
    // All seven requests went over one kept connection.
    EXPECT_EQ(server.connectionCount(), 1u);

    // A failed address leaves the client as it was, and a new peer is addressed as such.
    EXPECT_THROW(client.get("ftp://127.0.0.1/x"), HttpException);
    // A server on another port must receive its own Host header, not the earlier server's.
    StubHttpServer other;
    other.enqueue(StubReply::text("other", "text/plain"));
    EXPECT_EQ(client.get(other.url() + "/d").body, "other");
    EXPECT_EQ(other.requests().at(0).raw,
              "GET /d HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(other.port()) + "\r\nAccept: */*\r\n\r\n");
}

TEST(HttpClient, SendsALargeBodyWithoutWaitingForContinue)
{
    StubHttpServer server;
    server.enqueue(StubReply::text("ok", "text/plain"));
    HttpClient client(fastOptions());
    // The body must reach the server whole, and the recorded request must carry no Expect header.
    const std::string body(200000, 'x');
    // Without "Expect: 100-continue" nothing makes the client wait for the server's go-ahead.
    EXPECT_EQ(client.post(server.url() + "/upload", body).body, "ok");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, body);
    EXPECT_EQ(server.requests()[0].header("Expect"), std::nullopt);
}

TEST(HttpClient, ReusesItsConnectionUnlessToldNotTo)
{
    StubHttpServer server;
    server.setHandler([](const auto&) { return StubReply::text("x", "text/plain"); });
    HttpClient keeping(fastOptions(true));
    for (int i = 0; i < 3; ++i)
        keeping.get(server.url() + "/");
    // Three requests on one connection.
    EXPECT_EQ(server.connectionCount(), 1u);

    HttpClient fresh(fastOptions(false));
    for (int i = 0; i < 3; ++i)
        fresh.get(server.url() + "/");
    // With reuse off, each request opens its own connection, so 1 + 3 makes 4 on the same server.
    EXPECT_EQ(server.connectionCount(), 4u);
}

TEST(HttpClient, TransportFailuresNameHostAndPortButNotTheAddress)
{
    StubHttpServer server;
    // A stall limit of 300 ms makes the reply delayed by 3 s fail quickly.
    HttpClient client(HttpOptions{2000ms, 300ms, true});

    // No one listens on this port, so the connect is refused at once.
    const auto closedPort = StubHttpServer::unusedPort();
    const auto refused
        = failureOf([&] { client.get("http://127.0.0.1:" + std::to_string(closedPort) + "/rest/secret"); });
    EXPECT_EQ(refused.kind(), HttpException::Kind::Transport);
    EXPECT_EQ(std::string(refused.what()),
              "Connection failed: Connection refused (host 127.0.0.1, port " + std::to_string(closedPort) + ").");
    // osError holds the errno of the failed connect; a close with no reply has none, so it reads
    // 0.
    EXPECT_EQ(refused.osError(), ECONNREFUSED);

    server.enqueue(StubReply::close());
    const auto closed = failureOf([&] { client.post(server.url() + "/rest/secret", "data"); });
    EXPECT_EQ(closed.kind(), HttpException::Kind::Transport);
    EXPECT_EQ(std::string(closed.what()),
              "The server closed the connection without a reply (host 127.0.0.1, port " + std::to_string(server.port())
                  + ").");
    EXPECT_EQ(closed.osError(), 0);

    server.enqueue(StubReply{200, {}, "late", 3s, false});
    const auto start = std::chrono::steady_clock::now();
    const auto stalled = failureOf([&] { client.get(server.url() + "/rest/secret"); });
    // Finishing under 2 s shows that the 300 ms stall limit ended the request, not the end of the
    // 3 s delay.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(stalled.kind(), HttpException::Kind::Timeout);
    EXPECT_EQ(std::string(stalled.what()),
              "No data for 300 ms (host 127.0.0.1, port " + std::to_string(server.port()) + ").");
    EXPECT_EQ(stalled.host(), "127.0.0.1");
    EXPECT_EQ(stalled.port(), server.port());

    // A connect attempt here is never answered, so the 200 ms connect limit fires and the kind is
    // Timeout, not Transport.
    const FullBacklog unanswered;
    HttpClient impatient(HttpOptions{200ms, 5s, true});
    const auto notConnected
        = failureOf([&] { impatient.get("http://127.0.0.1:" + std::to_string(unanswered.port()) + "/rest/secret"); });
    EXPECT_EQ(notConnected.kind(), HttpException::Kind::Timeout);
    EXPECT_EQ(std::string(notConnected.what()),
              "No connection within 200 ms (host 127.0.0.1, port " + std::to_string(unanswered.port()) + ").");

    // The client is fine after a failure.
    server.enqueue(StubReply::text("again", "text/plain"));
    // The same client serves a normal request after the three failures.
    EXPECT_EQ(client.get(server.url() + "/").body, "again");
}

TEST(HttpClient, ARedirectIsAReplyNotFollowed)
{
    // Following it would carry a session id or an encoded password to wherever it points.
    StubHttpServer server;
    // Location points back at the same server, and a second reply waits there, so following the
    // redirect would show up as a second request.
    server.enqueue(StubReply{302, {{"Location", server.url() + "/elsewhere"}}, "", {}, false});
    server.enqueue(StubReply::text("followed", "text/plain"));
    HttpClient client(fastOptions());
    const auto reply = client.get(server.url() + "/rest/secret");
    EXPECT_EQ(reply.status, 302);
    EXPECT_EQ(reply.header("Location"), server.url() + "/elsewhere");
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpClient, OnlyHttpAndHttpsAreAccepted)
{
    HttpClient client(fastOptions());
    // The addresses are non-http schemes, plain text or relative paths; the message must not
    // contain "secret", which shows that the address is never echoed into the error.
    for (const char* url : {"ftp://127.0.0.1/secret", "file:///etc/secret", "no address secret", "/relative/secret",
                            "gopher://127.0.0.1/secret"}) {
        const auto failure = failureOf([&] { client.get(url); });
        EXPECT_EQ(failure.kind(), HttpException::Kind::InvalidAddress) << url;
        EXPECT_EQ(std::string(failure.what()).find("secret"), std::string::npos) << failure.what();
    }
}

TEST(HttpClient, AStopTokenAbortsARequestInFlightPromptly)
{
    StubHttpServer server;
    // The reply is delayed 10 s and the stall limit is 30 s, so only the stop can end the request
    // within 1 s.
    server.enqueue(StubReply{200, {}, "never", 10s, false});
    HttpClient client(HttpOptions{2000ms, 30s, true});
    ks::StopSource stop;
    // The stop is requested only after the server has seen the request, so it lands while the
    // request is in flight.
    ks::StoppableThread stopper([&] {
        server.waitForRequests(1);
        stop.requestStop();
    });
    const auto start = std::chrono::steady_clock::now();
    const auto aborted = failureOf([&] { client.get(server.url() + "/slow", {}, stop.token()); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(aborted.kind(), HttpException::Kind::Aborted);

    // A token stopped beforehand sends nothing.
    const auto early = failureOf([&] { client.get(server.url() + "/other", {}, stop.token()); });
    EXPECT_EQ(early.kind(), HttpException::Kind::Aborted);
    // Still one request, so the pre-stopped token kept the second request from being sent at all.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpClient, EachThreadHasItsOwnClient)
{
    // forThread gives the same client each time on one thread and a different one on another; its
    // defaults are 30 s to connect and 120 s of stall.
    HttpClient* mine = &HttpClient::forThread();
    HttpClient* other = nullptr;
    std::thread([&] { other = &HttpClient::forThread(); }).join();
    EXPECT_EQ(mine, &HttpClient::forThread());
    EXPECT_NE(mine, other);
    EXPECT_EQ(mine->options().connectTimeout, 30s);
    EXPECT_EQ(mine->options().stallTimeout, 120s);
}

// A reply that comes too slowly ends the request: below the lowest transfer rate, or past the time
// of the whole request, however steadily its bytes come. The build's limits let a slow but working
// peer through: a short reply trickled one byte every 20 ms.
TEST(HttpClient, ARequestEndsWithinItsTimeAndAboveTheLowestRate)
{
    StubHttpServer server;
    server.setHandler([](const auto&) { return StubReply::text(std::string(2000, 'x'), "text/plain"); });
    using ks::testing::FaultyProxy;
    using ks::testing::ProxyFault;

    struct Case
    {
        const char* name;
        HttpOptions options;
        std::string reason;
    };
    const Case cases[] = {
        {"below the lowest rate", HttpOptions{2000ms, 5s, true, 0ms, 100, 1s},
         "Slower than 100 bytes a second for 1 s"},
        {"past the time of the request", HttpOptions{2000ms, 5s, true, 500ms, 0, 0s},
         "No complete reply within 500 ms"},
    };
    for (const Case& c : cases) {
        FaultyProxy trickle(server.port(), ProxyFault::Trickle);
        HttpClient client(c.options);
        const auto start = std::chrono::steady_clock::now();
        const auto failure = failureOf([&] { client.get(trickle.url() + "/rest/secret"); });
        // Under 4 s in each case shows that the limit ended the request, not the end of the
        // transfer.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << c.name;
        EXPECT_EQ(failure.kind(), HttpException::Kind::Timeout) << c.name;
        EXPECT_EQ(std::string(failure.what()),
                  c.reason + " (host 127.0.0.1, port " + std::to_string(trickle.port()) + ").")
            << c.name;
    }

    server.setHandler([](const auto&) { return StubReply::text("slow but whole", "text/plain"); });
    FaultyProxy trickle(server.port(), ProxyFault::Trickle);
    // A client with default options accepts this 14-byte reply even at the trickle's pace.
    EXPECT_EQ(HttpClient().get(trickle.url() + "/").body, "slow but whole");
}

// libcurl sends a request once more when a kept connection closes before the reply: fine for
// reading, but a request that changes something goes on a connection of its own and fails instead.
TEST(HttpClient, ARequestThatChangesSomethingIsNeverSentTwice)
{
    StubHttpServer server;
    HttpClient client(fastOptions());
    server.enqueue(StubReply::text("first", "text/plain"));
    server.enqueue(StubReply::close());
    server.enqueue(StubReply::text("sent again", "text/plain"));
    // The first GET leaves a kept connection; the next request on it meets the close, is sent
    // again on a new connection and gets the third reply, so the server sees three requests.
    EXPECT_EQ(client.get(server.url() + "/read").body, "first");
    EXPECT_EQ(client.get(server.url() + "/read").body, "sent again");
    EXPECT_EQ(server.requests().size(), 3u);

    server.enqueue(StubReply::close());
    server.enqueue(StubReply::text("sent twice", "text/plain"));
    // Recorded so the test can show that the POST, and only the POST, opened a connection.
    const std::size_t connections = server.connectionCount();
    // This POST carries a final true in its request and must take a connection of its own, failing
    // on the close instead of being resent.
    const auto failure = failureOf([&] { client.send({"POST", server.url() + "/reset", {}, {}, true}); });
    EXPECT_EQ(failure.kind(), HttpException::Kind::Transport);
    // One more request than before: the POST reached the server exactly once.
    EXPECT_EQ(server.requests().size(), 4u);
    EXPECT_EQ(server.connectionCount(), connections + 1) << "on a connection of its own";

    // Reading requests go on over the connection kept before; the reply that a second POST would
    // have taken is still waiting.
    EXPECT_EQ(client.get(server.url() + "/read").body, "sent twice");
    // Unchanged count: this GET used the connection kept from earlier.
    EXPECT_EQ(server.connectionCount(), connections + 1);
}
