#pragma once

#include "ks_testing/loopback_listener.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ks::testing
{

// One request exactly as the stub received it.
struct StubRequest
{
    std::string method;
    std::string target; // as on the request line, e.g. "/rest/abc?x=1"
    std::string version; // "HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers; // in order, names as sent
    std::string body;
    std::string raw; // the bytes of the request, head and body

    // The first header of that name (compared without regard to case).
    std::optional<std::string> header(const std::string& name) const;
    // The body read as HTML form fields ("a=1&b=x+y"), names and values decoded, in order.
    std::vector<std::pair<std::string, std::string>> formFields() const;
};

// What the stub does with one request.
struct StubReply
{
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers; // Content-Length is added unless given
    std::string body;
    std::chrono::milliseconds delay{0}; // wait before answering (or closing), from the request's arrival
    bool closeWithoutReply = false; // close the connection instead of answering

    static StubReply json(std::string body, int status = 200); // Content-Type: application/json; charset=utf-8
    static StubReply text(std::string body, std::string contentType, int status = 200);
    static StubReply close(std::chrono::milliseconds delay = {});
};

// A loopback HTTP/1.1 server on 127.0.0.1 and a port of the system's choice (or a given one). It answers from a
// script: queued replies in order, then the handler (by default a 404). It records every request
// and keeps connections alive unless the client asks to close. Everything stops with the object.
class StubHttpServer
{
public:
    // Port 0 lets the system choose; a given port that is taken fails with std::runtime_error.
    explicit StubHttpServer(std::uint16_t port = 0);
    ~StubHttpServer();
    StubHttpServer(const StubHttpServer&) = delete;
    StubHttpServer& operator=(const StubHttpServer&) = delete;

    std::uint16_t port() const { return m_listener.port(); }
    // "http://127.0.0.1:<port>"
    std::string url() const;

    void enqueue(StubReply reply);
    void setHandler(std::function<StubReply(const StubRequest&)> handler);

    std::vector<StubRequest> requests() const;
    // The number of connections accepted so far.
    std::size_t connectionCount() const;
    // Waits until `count` requests have arrived; false after the timeout.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // A loopback port that nothing listens on (bound once, then released).
    static std::uint16_t unusedPort() { return LoopbackListener::unusedPort(); }

private:
    void serve(int socket);
    StubReply replyFor(const StubRequest& request);
    // Sleeps until `deadline`, but wakes when the server stops; false when it stopped.
    bool pauseUntil(std::chrono::steady_clock::time_point deadline);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stopping = false;
    std::deque<StubReply> m_script;
    std::function<StubReply(const StubRequest&)> m_handler;
    std::vector<StubRequest> m_requests;
    // Last: it stops first, while what its connections use is still there.
    LoopbackListener m_listener;
};

} // namespace ks::testing
