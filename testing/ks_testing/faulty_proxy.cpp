/*
 * Runs a loopback HTTP proxy whose listener calls serve() for each accepted client connection.
 * serve() reads whole requests, forwards each over that client's own upstream connection and
 * relays the reply. Every request, across all connections, gets a number from the counter guarded
 * by m_mutex. The request numbered m_atRequest (or, for Gone, each one from it on) is answered as
 * m_fault says. Messages are framed by their blank line and Content-Length, and a reply without a
 * length runs until the upstream closes.
 */
#include "ks_testing/faulty_proxy.h"

#include <sys/socket.h>

#include <algorithm>
#include <optional>

namespace ks::testing
{
namespace
{

using namespace std::chrono_literals;

constexpr std::size_t kGarbageSize = 10 * 1024 * 1024;
constexpr auto kTrickleStep = 20ms;
// How long a side may keep the proxy waiting for the rest of a message it has begun.
constexpr auto kMessageTimeout = 30s;

// One HTTP message as it went over the wire: its head (blank line included) and its body.
struct Message
{
    std::string head;
    std::string body;
};

// The pattern starts with CRLF, so it matches only a header name at the start of a line. 17 is the
// pattern's length, and std::stoull skips the space and stops at the CR; a value that is no number
// makes it throw.
std::optional<std::size_t> contentLength(const std::string& head)
{
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const auto at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos)
        return std::nullopt;
    return std::size_t(std::stoull(lower.substr(at + 17)));
}

// Rewrites an existing Content-Length line, or inserts one before the head's final CRLF. Example:
// "HTTP/1.1 200 OK\r\n\r\n" with 5 becomes "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n".
std::string withContentLength(std::string head, std::size_t length)
{
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const auto at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos)
        return head.insert(head.size() - 2, "Content-Length: " + std::to_string(length) + "\r\n");
    // Searching from at + 2, the header name, finds the CRLF that ends that header line.
    const auto end = head.find("\r\n", at + 2);
    head.replace(at + 2, end - at - 2, "Content-Length: " + std::to_string(length));
    return head;
}

// Made before any request, so that the reply starts at once even on a slow machine.
std::string garbage()
{
    std::string bytes = "<garbage \x7f\x01 not a reply> ";
    // The seed doubles past 10 MiB and is then cut to exactly kGarbageSize.
    while (bytes.size() < kGarbageSize)
        bytes += bytes;
    bytes.resize(kGarbageSize);
    return bytes;
}

} // namespace

FaultyProxy::FaultyProxy(std::uint16_t upstreamPort, ProxyFault fault, std::size_t atRequest)
    : m_upstreamPort(upstreamPort)
    , m_fault(fault)
    , m_atRequest(atRequest)
    , m_garbage(fault == ProxyFault::Garbage ? garbage() : std::string())
    , m_listener([this](int client) { serve(client); })
{ }

FaultyProxy::~FaultyProxy()
{
    m_listener.stop();
}

std::string FaultyProxy::url() const
{
    return "http://127.0.0.1:" + std::to_string(port());
}

std::size_t FaultyProxy::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::size_t FaultyProxy::connectionCount() const
{
    return m_listener.connectionCount();
}

void FaultyProxy::serve(int client)
{
    // The upstream connection is opened on first use and kept for later requests. Each buffer
    // holds bytes read past the current message on its side.
    int upstream = -1;
    std::string fromClient;
    std::string fromUpstream;

    // Reads one message from `socket` into `message`, keeping what follows it in `buffer`. A reply
    // without a length ends with its connection. False when the peer closes first or the proxy stops.
    const auto read = [&](int socket, std::string& buffer, Message& message, bool isReply,
                          std::chrono::milliseconds firstByteTimeout) {
        // Waits for readability, then appends one recv of up to 64 KiB. A timeout, stop, close or
        // error all give false.
        auto more = [&](std::chrono::milliseconds timeout) {
            if (!m_listener.waitReadable(socket, timeout))
                return false;
            char chunk[65536];
            const ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            buffer.append(chunk, std::size_t(n));
            return true;
        };
        std::size_t headEnd;
        while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            // Only an empty buffer waits up to firstByteTimeout; once a message has begun, each
            // further wait is bounded by kMessageTimeout.
            if (!more(buffer.empty() ? firstByteTimeout : std::chrono::milliseconds(kMessageTimeout)))
                return false;
        }
        message.head = buffer.substr(0, headEnd + 4);
        buffer.erase(0, headEnd + 4);
        const std::optional<std::size_t> length = contentLength(message.head);
        // Such a reply takes everything until the upstream closes or stays quiet for
        // kMessageTimeout, and counts as read either way.
        if (!length && isReply) {
            while (more(kMessageTimeout)) { }
            message.body = std::move(buffer);
            buffer.clear();
            return true;
        }
        // A request without Content-Length has an empty body.
        while (buffer.size() < length.value_or(0)) {
            if (!more(kMessageTimeout))
                return false;
        }
        message.body = buffer.substr(0, length.value_or(0));
        buffer.erase(0, length.value_or(0));
        return true;
    };

    while (true) {
        Message request;
        // A client may keep its connection for as long as it likes.
        if (!read(client, fromClient, request, false, std::chrono::hours(1)))
            break;
        std::size_t number;
        {
            std::lock_guard lock(m_mutex);
            number = ++m_requests;
        }
        // Example with atRequest 3: Gone makes requests 3, 4, 5 and on faulty, while other faults
        // affect only request 3.
        const bool faulty = m_fault != ProxyFault::None
            && (number == m_atRequest || (m_fault == ProxyFault::Gone && number > m_atRequest));
        if (faulty && m_fault == ProxyFault::Gone) {
            // Gone gives this request no reply and takes no new connections.
            m_listener.refuseConnections();
            break;
        }

        Message reply;
        bool answered = false;
        // At most two tries: a kept upstream connection the server closed fails the first, and the
        // second goes over a fresh one. A failed connect ends the loop at once.
        for (int attempt = 0; attempt < 2 && !answered; ++attempt) {
            if (upstream < 0) {
                upstream = LoopbackListener::connectTo(m_upstreamPort);
                if (upstream < 0)
                    break;
                m_listener.track(upstream);
            }
            answered = LoopbackListener::sendAll(upstream, request.head + request.body)
                && read(upstream, fromUpstream, reply, true, kMessageTimeout);
            if (!answered) {
                // The server closed a connection it kept: once more on a new one.
                m_listener.release(upstream);
                upstream = -1;
                fromUpstream.clear();
            }
        }
        // With no reply from upstream, serving this client ends.
        if (!answered)
            break;

        if (!faulty) {
            if (!LoopbackListener::sendAll(client, reply.head + reply.body))
                break;
            continue;
        }
        bool keep = true;
        switch (m_fault) {
        case ProxyFault::DropConnection:
            LoopbackListener::sendAll(client, reply.head + reply.body);
            keep = false;
            break;
        case ProxyFault::CutReply:
            // The head still announces the full length, so the client gets, say, 50 of 100
            // promised bytes before the close.
            LoopbackListener::sendAll(client, reply.head + reply.body.substr(0, reply.body.size() / 2));
            keep = false;
            break;
        case ProxyFault::HalfBody: {
            const std::string half = reply.body.substr(0, reply.body.size() / 2);
            // The length is rewritten to match the half, e.g. a 101-byte body becomes 50 bytes
            // with "Content-Length: 50", so the connection stays usable.
            keep = LoopbackListener::sendAll(client, withContentLength(reply.head, half.size()) + half);
            break;
        }
        case ProxyFault::Garbage:
            // The upstream reply is dropped, and a fresh head with the exact garbage length is
            // sent.
            keep = LoopbackListener::sendAll(
                       client,
                       "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
                           + std::to_string(m_garbage.size()) + "\r\n\r\n")
                && LoopbackListener::sendAll(client, m_garbage);
            break;
        case ProxyFault::HeadersThenSilence:
            // Whatever the client sends is read and thrown away, so only its close or the end of
            // the wait ends this.
            LoopbackListener::sendAll(client, reply.head);
            // Until the client gives up and closes, or the proxy stops.
            while (m_listener.waitReadable(client, std::chrono::hours(1))) {
                char byte;
                if (::recv(client, &byte, 1, 0) <= 0)
                    break;
            }
            keep = false;
            break;
        case ProxyFault::Trickle: {
            const std::string bytes = reply.head + reply.body;
            // A failed send, or a pause that returns false, stops the trickle and the connection.
            for (std::size_t i = 0; i < bytes.size() && keep; ++i)
                keep = LoopbackListener::sendAll(client, std::string_view(bytes).substr(i, 1))
                    && m_listener.pause(kTrickleStep);
            break;
        }
        // Neither is ever faulty here: None never is, and Gone has already left the loop.
        case ProxyFault::None:
        case ProxyFault::Gone:
            break;
        }
        if (!keep)
            break;
    }

    // Hands the upstream socket back to the listener when the client's session ends.
    if (upstream >= 0)
        m_listener.release(upstream);
}

} // namespace ks::testing
