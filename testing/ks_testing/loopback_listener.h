#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace ks::testing
{

// The accepting half of the loopback test servers: a socket listening on 127.0.0.1 and a port of
// the system's choice (or a given one), each accepted connection served by `serve` on a thread of
// its own. The listener closes the connection's socket once `serve` returns. stop() (and the
// destructor) ends the accepting, shuts down every socket that is still open, so that blocked
// reads and writes return, and joins the connection threads.
class LoopbackListener
{
public:
    using Serve = std::function<void(int socket)>;

    // A given port that is taken fails with std::runtime_error.
    explicit LoopbackListener(Serve serve, std::uint16_t port = 0);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    std::uint16_t port() const { return m_port; }
    // The number of connections accepted so far.
    std::size_t connectionCount() const;

    // Takes no further connection: from now on connecting is refused. Connections already taken go on.
    void refuseConnections();
    // Idempotent; the owner calls it before its own state goes, since `serve` may use that state.
    void stop();

    // A socket the owner opened for a connection (an upstream one, say), shut down by stop() like
    // the accepted ones; release() shuts down, closes and forgets it.
    void track(int socket);
    void release(int socket);

    // Waits up to `timeout` for `socket` to be readable; false on a timeout or once stopping.
    bool waitReadable(int socket, std::chrono::milliseconds timeout) const;
    // Sleeps for `duration`; false when stopped first.
    bool pause(std::chrono::milliseconds duration) const;

    // A loopback port that nothing listens on (bound once, then released).
    static std::uint16_t unusedPort();
    // A connection to 127.0.0.1:`port`; -1 when it cannot be made.
    static int connectTo(std::uint16_t port);
    // Sends all of `bytes` (never raising SIGPIPE); false when the connection fails first.
    static bool sendAll(int socket, std::string_view bytes);

private:
    void acceptLoop();

    Serve m_serve;
    int m_socket = -1;
    int m_wakePipe[2] = {-1, -1};
    std::uint16_t m_port = 0;
    std::thread m_acceptThread;

    mutable std::mutex m_mutex;
    bool m_stopped = false;
    bool m_refusing = false;
    std::size_t m_connections = 0;
    std::vector<int> m_openSockets;
    std::vector<std::thread> m_threads;
    std::vector<std::thread::id> m_finished;
};

} // namespace ks::testing
