#pragma once

#include "ks_testing/loopback_listener.h"
#include "ks_testing/temp_home.h"
#include "ks_testing/test_authority.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace ks::testing
{

// A loopback TLS front, as a real installation puts one before its back-end: it takes TLS
// connections on 127.0.0.1 with the given certificate and passes what comes through, unchanged,
// to a plain server on 127.0.0.1:`upstreamPort` (one upstream connection per client connection,
// opened only once the handshake has succeeded). It counts the handshakes, so that tests can see
// which requests shared a connection and that a refused certificate let nothing through.
class TlsFront
{
public:
    TlsFront(std::uint16_t upstreamPort,
             const std::filesystem::path& certificateFile,
             const std::filesystem::path& keyFile);
    ~TlsFront();
    TlsFront(const TlsFront&) = delete;
    TlsFront& operator=(const TlsFront&) = delete;

    std::uint16_t port() const { return m_listener.port(); }
    // "https://127.0.0.1:<port>"
    std::string url() const;

    // Handshakes that succeeded, and those that the client broke off (a certificate it refused).
    std::size_t handshakes() const;
    std::size_t failedHandshakes() const;

private:
    struct Context;
    void serve(int client);

    std::uint16_t m_upstreamPort;
    std::unique_ptr<Context> m_context;
    mutable std::mutex m_mutex;
    std::size_t m_handshakes = 0;
    std::size_t m_failedHandshakes = 0;
    // Last: it stops first, while what its connections use is still there.
    LoopbackListener m_listener;
};

// The certificate a TlsTestFront shows.
enum class TlsCertificate
{
    Trusted, // for 127.0.0.1 and localhost, from the authority of caFile()
    UnknownAuthority, // for 127.0.0.1 and localhost, from an authority nobody trusts
    OtherHost, // from the authority of caFile(), for another host name only
    Expired, // for 127.0.0.1 and localhost, from the authority of caFile(), expired yesterday
};

// A TLS front before a plain loopback server, with a throw-away authority made for it, for the
// tests of the back-end path over TLS.
class TlsTestFront
{
public:
    explicit TlsTestFront(std::uint16_t upstreamPort, TlsCertificate certificate = TlsCertificate::Trusted);
    ~TlsTestFront();
    TlsTestFront(const TlsTestFront&) = delete;
    TlsTestFront& operator=(const TlsTestFront&) = delete;

    // The PEM file of the authority to trust.
    std::string caFile() const { return m_authority.caFile(); }
    std::string url() const { return m_front.url(); }
    std::uint16_t port() const { return m_front.port(); }
    std::size_t handshakes() const { return m_front.handshakes(); }
    std::size_t failedHandshakes() const { return m_front.failedHandshakes(); }

    // Makes every HTTP client of the process trust caFile() from its next request on, until the
    // object goes (HttpOptions::setDefaults).
    void trustForEveryClient();

private:
    TempDir m_dir;
    TestAuthority m_authority;
    TestAuthority::Issued m_certificate;
    TlsFront m_front;
    bool m_trusted = false;
};

} // namespace ks::testing
