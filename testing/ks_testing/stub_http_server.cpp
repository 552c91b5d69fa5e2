/*
 * Runs a loopback HTTP/1.1 stub. The listener hands each accepted socket to serve, which cuts
 * requests out of a per-connection buffer, takes a reply from replyFor (queued script first, then
 * the handler), records the request and writes the response, looping while the connection stays
 * open. The script, handler, recorded requests and stop flag are shared between connection threads
 * and the test thread, so they sit under m_mutex. m_changed wakes both waitForRequests and delayed
 * replies sleeping in pauseUntil. The destructor raises the stop flag before stopping the
 * listener.
 */
#include "ks_testing/stub_http_server.h"

#include "ks_platform/encoding.h"
#include "ks_platform/http_response.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace ks::testing
{
namespace
{

std::string lower(std::string text)
{
    // Going through unsigned char keeps bytes above 127 from reaching std::tolower as negative
    // values, which is undefined.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string trim(const std::string& text)
{
    // Leading blanks are spaces and tabs; trailing ones also include a carriage return, so "
    // text/plain\r" becomes "text/plain". An all-blank text gives an empty string.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Reads more bytes into `buffer`; false when the peer closed or the socket failed.
bool receiveMore(int socket, std::string& buffer)
{
    char chunk[16384];
    while (true) {
        // One successful recv appends whatever arrived and returns, so callers loop until the
        // buffer holds what they need.
        const ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
        // A signal interrupting the wait is not a failure; the read is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the peer closed in order; negative is a socket error. Both end the
        // connection.
        if (n <= 0)
            return false;
        buffer.append(chunk, std::size_t(n));
        return true;
    }
}

} // namespace

std::optional<std::string> StubRequest::header(const std::string& name) const
{
    // Linear scan over the headers in arrival order; the first match wins, so later duplicates of
    // the same name are never returned.
    const std::string wanted = lower(name);
    for (const auto& [key, value] : headers) {
        if (lower(key) == wanted)
            return value;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> StubRequest::formFields() const
{
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    // An empty body gives no fields. Otherwise `<=` lets a trailing '&' yield one more empty
    // field: "a=1&" gives ("a","1") then ("","").
    while (start <= body.size() && !body.empty()) {
        auto end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(start, end - start);
        // Only the first '=' splits, so "a=b=c" gives the name "a" and the value "b=c"; a piece
        // without '=' is a name with an empty value.
        const auto equals = pair.find('=');
        if (equals == std::string::npos)
            fields.emplace_back(ks::decodeFormComponent(pair), "");
        else
            fields.emplace_back(ks::decodeFormComponent(pair.substr(0, equals)),
                                ks::decodeFormComponent(pair.substr(equals + 1)));
        // Stepping past the '&' (or past the end) ends the loop once start exceeds the body size.
        start = end + 1;
    }
    return fields;
}

StubReply StubReply::json(std::string body, int status)
{
    return text(std::move(body), "application/json; charset=utf-8", status);
}

StubReply StubReply::text(std::string body, std::string contentType, int status)
{
    StubReply reply;
    reply.status = status;
    reply.headers.emplace_back("Content-Type", std::move(contentType));
    reply.body = std::move(body);
    return reply;
}

// Only the delay and the close flag matter for this reply; serve never reads its status, headers
// or body.
StubReply StubReply::close(std::chrono::milliseconds delay)
{
    StubReply reply;
    reply.closeWithoutReply = true;
    reply.delay = delay;
    return reply;
}

// Without a script or handler, every request gets a 404 whose body says nothing was scripted.
// m_listener is initialized after the handler and the other members serve relies on.
StubHttpServer::StubHttpServer(std::uint16_t port)
    : m_handler([](const StubRequest&) { return StubReply::text("no reply scripted", "text/plain", 404); })
    , m_listener([this](int socket) { serve(socket); }, port)
{ }

StubHttpServer::~StubHttpServer()
{
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the lock so a connection waiting in pauseUntil cannot miss it
        // between checking the predicate and sleeping.
        m_stopping = true;
    }
    // Waking the sleepers first lets delayed connections end at once instead of sleeping out their
    // delay.
    m_changed.notify_all();
    m_listener.stop();
}

std::string StubHttpServer::url() const
{
    return "http://127.0.0.1:" + std::to_string(port());
}

void StubHttpServer::enqueue(StubReply reply)
{
    std::lock_guard lock(m_mutex);
    m_script.push_back(std::move(reply));
}

void StubHttpServer::setHandler(std::function<StubReply(const StubRequest&)> handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

std::vector<StubRequest> StubHttpServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::size_t StubHttpServer::connectionCount() const
{
    return m_listener.connectionCount();
}

bool StubHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // The predicate is checked before waiting, so an already reached count returns true at once;
    // serve notifies after recording each request.
    return m_changed.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

bool StubHttpServer::pauseUntil(std::chrono::steady_clock::time_point deadline)
{
    // A timed wait oversleeps by the scheduler's slack (a tenth of a millisecond and more on a busy
    // machine), which would make a back-end of 1 ms per reply look 10% slower than it is: the last
    // stretch is spent spinning instead. Not yielding: on a busy machine a yield can hand the core
    // to another task for a whole time slice.
    constexpr auto kSlack = std::chrono::microseconds(300);
    {
        std::unique_lock lock(m_mutex);
        // wait_until returns the predicate's value, so true means the server is stopping. A
        // deadline less than 300 microseconds away is already past the wait's deadline, so the
        // spin takes over at once.
        if (m_changed.wait_until(lock, deadline - kSlack, [&] { return m_stopping; }))
            return false;
    }
    // Busy-wait for the final stretch of at most about 300 microseconds.
    while (std::chrono::steady_clock::now() < deadline) { }
    std::lock_guard lock(m_mutex);
    // Checked again because the stop may have come during the spin.
    return !m_stopping;
}

StubReply StubHttpServer::replyFor(const StubRequest& request)
{
    // The handler is copied under the lock and called outside it, so a handler that calls enqueue,
    // setHandler or requests, which take the same non-recursive mutex, does not deadlock.
    std::function<StubReply(const StubRequest&)> handler;
    {
        std::lock_guard lock(m_mutex);
        // Queued replies are shared by all connections and used once each, oldest first, before
        // the handler is consulted.
        if (!m_script.empty()) {
            StubReply reply = std::move(m_script.front());
            m_script.pop_front();
            return reply;
        }
        handler = m_handler;
    }
    return handler(request);
}

void StubHttpServer::serve(int socket)
{
    // The buffer outlives one request: bytes of a following pipelined request stay in it for the
    // next turn of the loop.
    std::string buffer;
    while (true) {
        std::size_t headEnd;
        while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (!receiveMore(socket, buffer))
                return;
        }
        {
            StubRequest request;
            const std::string head = buffer.substr(0, headEnd);
            std::size_t lineEnd = head.find("\r\n");
            const std::string requestLine = head.substr(0, lineEnd);
            // The target is everything between the first and the last blank: "GET /rest/abc?x=1
            // HTTP/1.1" gives "GET", "/rest/abc?x=1" and "HTTP/1.1".
            const auto firstBlank = requestLine.find(' ');
            const auto lastBlank = requestLine.rfind(' ');
            request.method = requestLine.substr(0, firstBlank);
            request.target = requestLine.substr(firstBlank + 1, lastBlank - firstBlank - 1);
            request.version = requestLine.substr(lastBlank + 1);
            std::size_t contentLength = 0;
            // lineEnd points at the CRLF before the current header line; the last line has no CRLF
            // in head, because head stops before the blank line, so next is npos and the rest is
            // taken.
            while (lineEnd != std::string::npos && lineEnd < head.size()) {
                const std::size_t next = head.find("\r\n", lineEnd + 2);
                const std::string line
                    = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
                const auto colon = line.find(':');
                // Lines without a colon are skipped. If Content-Length appears twice, the later
                // value wins.
                if (colon != std::string::npos) {
                    request.headers.emplace_back(line.substr(0, colon), trim(line.substr(colon + 1)));
                    if (lower(line.substr(0, colon)) == "content-length")
                        contentLength = std::stoul(trim(line.substr(colon + 1)));
                }
                lineEnd = next;
            }
            // Reads until head, blank line and body are all buffered: a head ending at 40 with
            // Content-Length 5 needs 49 bytes.
            while (buffer.size() < headEnd + 4 + contentLength) {
                if (!receiveMore(socket, buffer))
                    return;
            }
            request.body = buffer.substr(headEnd + 4, contentLength);
            request.raw = buffer.substr(0, headEnd + 4 + contentLength);
            // Drops exactly this request's bytes, so the next loop turn starts at the next
            // request.
            buffer.erase(0, headEnd + 4 + contentLength);
            const bool closeAfter = lower(request.header("Connection").value_or("")) == "close";
            // Taken before the reply is chosen, so the handler's own run time counts toward the
            // reply's delay.
            const auto received = std::chrono::steady_clock::now();

            // The reply is taken before the request is recorded, so once waitForRequests sees a
            // request its scripted reply is already used, and a reply queued afterwards goes to a
            // later request.
            StubReply reply = replyFor(request);
            {
                std::lock_guard lock(m_mutex);
                m_requests.push_back(request);
            }
            m_changed.notify_all();

            // With a 50 ms delay and a handler that took 10 ms, this sleeps about 40 ms. A false
            // return means the server is stopping, and the connection ends without a reply.
            if (reply.delay.count() > 0 && !pauseUntil(received + reply.delay))
                break;
            if (reply.closeWithoutReply)
                break;
            // When ks::httpReasonPhrase gives an empty phrase, "Status" fills in so the status
            // line keeps its three parts.
            const std::string_view phrase = ks::httpReasonPhrase(reply.status);
            std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " "
                + std::string(phrase.empty() ? "Status" : phrase) + "\r\n";
            bool hasLength = false;
            for (const auto& [name, value] : reply.headers) {
                response += name + ": " + value + "\r\n";
                hasLength = hasLength || lower(name) == "content-length";
            }
            // A Content-Length given by the reply is sent as is, whatever the body's size;
            // otherwise the body's byte count is added.
            if (!hasLength)
                response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
            response += "\r\n" + reply.body;
            // A failed send, or a client that asked to close, ends the connection after this
            // response.
            if (!LoopbackListener::sendAll(socket, response) || closeAfter)
                break;
        }
    }
}

} // namespace ks::testing
