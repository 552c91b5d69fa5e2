/*
 * Runs a TCP test server on 127.0.0.1. The constructor binds, listens, reads back the real port,
 * then starts the accept thread. acceptLoop polls the listening socket and a wake pipe, and each
 * accepted socket gets its own thread that runs m_serve and then closes the socket. The flags,
 * counters, open-socket list and thread lists are shared under m_mutex. stop() makes the pipe
 * readable, shuts down the open sockets, and joins the accept thread and then the connection
 * threads. waitReadable and pause also watch the pipe, so serve code waiting in them ends as soon
 * as stop begins.
 */
#include "ks_testing/loopback_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>

namespace ks::testing
{
namespace
{

// Byte-order conversions included; port 0 lets the kernel choose a free port at bind.
sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

} // namespace

LoopbackListener::LoopbackListener(Serve serve, std::uint16_t port)
    : m_serve(std::move(serve))
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The pipe is created only when the socket was, thanks to the short-circuit; either failure
    // throws.
    if (m_socket < 0 || ::pipe2(m_wakePipe, O_CLOEXEC) != 0)
        throw std::runtime_error("loopback listener: cannot create a socket");
    // SO_REUSEADDR lets a fixed port still in TIME_WAIT from an earlier test be bound again; the
    // result of setsockopt is ignored.
    const int yes = 1;
    ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address = loopback(port);
    socklen_t length = sizeof address;
    // getsockname reads the bound address back, so a requested port 0 becomes the port the kernel
    // chose. 128 is the backlog.
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_socket, 128) != 0
        || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_socket);
        ::close(m_wakePipe[0]);
        ::close(m_wakePipe[1]);
        throw std::runtime_error("loopback listener: cannot listen on port " + std::to_string(port)
                                 + " of the loopback interface");
    }
    m_port = ntohs(address.sin_port);
    // Started last, once the socket, the pipe and m_port are all ready for the loop to read.
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

LoopbackListener::~LoopbackListener()
{
    // stop() runs before the descriptors are closed, because the accept and connection threads
    // still poll them until joined.
    stop();
    ::close(m_socket);
    ::close(m_wakePipe[0]);
    ::close(m_wakePipe[1]);
}

std::size_t LoopbackListener::connectionCount() const
{
    std::lock_guard lock(m_mutex);
    return m_connections;
}

void LoopbackListener::refuseConnections()
{
    std::lock_guard lock(m_mutex);
    // The flag is set under the lock. The shutdown wakes the accept loop's poll, the loop sees the
    // flag, and it ends for good.
    m_refusing = true;
    // A listening socket shut down takes no connection any more: the next attempts are refused.
    ::shutdown(m_socket, SHUT_RDWR);
}

void LoopbackListener::stop()
{
    // The threads are moved out under the lock but joined outside it: each connection thread takes
    // m_mutex when it finishes, so joining under the lock would deadlock.
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped)
            return;
        // Makes a second call return at once.
        m_stopped = true;
        // The pipe stays readable from now on: every wait on it ends.
        const char wake = 1;
        // This byte is never read, so the pipe stays readable and every later poll on it wakes.
        [[maybe_unused]] const auto written = ::write(m_wakePipe[1], &wake, 1);
        // Shutting down makes reads blocked in `serve` return.
        for (const int socket : m_openSockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    // The accept thread is joined before m_threads is taken, so no connection thread can be added
    // afterwards.
    m_acceptThread.join();
    {
        std::lock_guard lock(m_mutex);
        threads.swap(m_threads);
    }
    for (std::thread& thread : threads)
        thread.join();
}

// A socket tracked after stop() is shut down at once, so the owner does not block on it.
void LoopbackListener::track(int socket)
{
    std::lock_guard lock(m_mutex);
    m_openSockets.push_back(socket);
    if (m_stopped)
        ::shutdown(socket, SHUT_RDWR);
}

void LoopbackListener::release(int socket)
{
    // Closing under the lock keeps stop() from shutting down a descriptor number that is being
    // closed or reused.
    std::lock_guard lock(m_mutex);
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    std::erase(m_openSockets, socket);
}

bool LoopbackListener::waitReadable(int socket, std::chrono::milliseconds timeout) const
{
    pollfd fds[2] = {{socket, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
    while (true) {
        // Caps the wait at 24 h (86,400,000 ms) so the conversion to int cannot overflow; for
        // example, a 30-day timeout waits 24 h.
        const int n = ::poll(fds, 2, int(std::min<long long>(timeout.count(), 24 * 3600 * 1000LL)));
        // An interrupted poll is retried with the full timeout again.
        if (n < 0 && errno == EINTR)
            continue;
        // True only when poll saw events, the wake pipe is quiet, and the socket reported any
        // event, including a hang-up or an error.
        return n > 0 && !fds[1].revents && fds[0].revents;
    }
}

bool LoopbackListener::pause(std::chrono::milliseconds duration) const
{
    pollfd wake{m_wakePipe[0], POLLIN, 0};
    // 0 means the time ran out with no wake, so the result is true. A readable pipe or a poll
    // error gives false.
    return ::poll(&wake, 1, int(duration.count())) == 0;
}

std::uint16_t LoopbackListener::unusedPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Binding to port 0 makes the kernel pick a free port; closing the socket then leaves that
    // port unused.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

int LoopbackListener::connectTo(std::uint16_t port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    // A blocking connect; on failure the socket is closed and -1 returned.
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

bool LoopbackListener::sendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of SIGPIPE. The loop
        // resends whatever a partial send left over.
        const ssize_t n = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        // A send of 0 bytes, or any error other than EINTR, ends with false.
        if (n <= 0)
            return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

void LoopbackListener::acceptLoop()
{
    while (true) {
        // No timeout: only a connection, the wake pipe, or a shutdown ends the wait.
        pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The pipe is checked first, so stop() ends the loop even while a connection is pending.
        if (fds[1].revents)
            return;
        // Accepts before locking, so the mutex is never held while accept runs.
        const int socket = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        std::lock_guard lock(m_mutex);
        // Checked after accepting: a connection that arrives during stop or refusal is closed, and
        // the loop ends.
        if (m_stopped || m_refusing) {
            if (socket >= 0)
                ::close(socket);
            return;
        }
        // Any other accept failure simply waits again.
        if (socket < 0)
            continue;
        // Counted only once kept, so connectionCount() leaves out the refused ones.
        ++m_connections;
        m_openSockets.push_back(socket);
        // Joins the threads of connections that have ended, so a long run does not pile them up.
        for (const std::thread::id id : m_finished) {
            // The threads listed in m_finished have already passed `serve` and pushed their id, so
            // each join waits only for the rest of that short tail.
            const auto it = std::find_if(m_threads.begin(), m_threads.end(),
                                         [&](const std::thread& t) { return t.get_id() == id; });
            if (it != m_threads.end()) {
                it->join();
                m_threads.erase(it);
            }
        }
        m_finished.clear();
        // The thread closes and forgets its socket under the lock, so stop() never shuts down a
        // closed number. It records its id so a later accept joins it.
        m_threads.emplace_back([this, socket] {
            m_serve(socket);
            std::lock_guard lock(m_mutex);
            ::close(socket);
            std::erase(m_openSockets, socket);
            m_finished.push_back(std::this_thread::get_id());
        });
    }
}

} // namespace ks::testing
