#pragma once

#include "ks_testing/loopback_listener.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace ks::testing
{

// How the proxy misbehaves at the request it is set to (counted from 1 over all connections).
enum class ProxyFault
{
    None, // every request and reply passes unchanged
    Gone, // the server goes: that request gets no reply, and no connection is taken from then on
    DropConnection, // the reply passes, then the connection closes (the client thinks it kept)
    CutReply, // the head and half the body of the reply, then the connection closes
    HalfBody, // a whole reply whose body is the first half of the real one
    Garbage, // a whole reply of 10 MB that is no JSON
    HeadersThenSilence, // the head of the reply, then nothing while the connection stays open
    Trickle, // the whole reply, one byte every 20 ms
};

// A loopback HTTP/1.1 proxy on 127.0.0.1 and a port of the system's choice in front of a server on
// 127.0.0.1:`upstreamPort`, for failure tests: it passes requests and replies (both with a
// Content-Length or none) on one upstream connection per client connection, and misbehaves as
// told at one request. Every wait of its own ends when the object goes; everything stops with it.
class FaultyProxy
{
public:
    FaultyProxy(std::uint16_t upstreamPort, ProxyFault fault = ProxyFault::None, std::size_t atRequest = 1);
    ~FaultyProxy();
    FaultyProxy(const FaultyProxy&) = delete;
    FaultyProxy& operator=(const FaultyProxy&) = delete;

    std::uint16_t port() const { return m_listener.port(); }
    // "http://127.0.0.1:<port>"
    std::string url() const;

    // Requests received so far (the faulty one and those after it included).
    std::size_t requestCount() const;
    std::size_t connectionCount() const;

private:
    void serve(int client);

    std::uint16_t m_upstreamPort;
    ProxyFault m_fault;
    std::size_t m_atRequest;
    std::string m_garbage; // the reply of ProxyFault::Garbage

    mutable std::mutex m_mutex;
    std::size_t m_requests = 0;
    // Last: it stops first, while what its connections use is still there.
    LoopbackListener m_listener;
};

} // namespace ks::testing
