/*
 * Relays TLS to plain TCP for tests. TlsFront loads a certificate and key into one OpenSSL
 * context, accepts client connections on a loopback listener, counts successful and failed
 * handshakes under a mutex, and passes decrypted bytes to an upstream loopback port and the
 * answers back. TlsTestFront creates a TestAuthority in its temporary folder, has a server
 * certificate of the requested kind issued, and puts a TlsFront in front of the upstream port. It
 * can also make the authority's CA file the default for every HttpOptions until it is destroyed.
 */
#include "ks_testing/tls_front.h"

#include "ks_platform/http_client.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <cerrno>
#include <stdexcept>

namespace ks::testing
{
namespace
{

bool writeAll(SSL* ssl, const char* data, int size)
{
    // SSL_write may take fewer bytes than asked, so the loop continues from where it stopped; any
    // error or close ends it with false.
    while (size > 0) {
        const int n = SSL_write(ssl, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The certificate of that kind, issued in `folder`.
TestAuthority::Issued issueFor(const TestAuthority& authority, const std::filesystem::path& folder, TlsCertificate kind)
{
    using namespace std::chrono_literals;
    // UnknownAuthority is signed by a second authority, "stranger", that the client is not given;
    // OtherHost names only other.invalid; Expired was valid from 72 to 24 hours ago. Trusted falls
    // through to the default.
    switch (kind) {
    case TlsCertificate::UnknownAuthority:
        return TestAuthority(folder, "stranger").issue("server");
    case TlsCertificate::OtherHost:
        return authority.issue("server", "DNS:other.invalid");
    case TlsCertificate::Expired:
        return authority.issue("server", "IP:127.0.0.1,DNS:localhost", -72h, -24h);
    case TlsCertificate::Trusted:
        break;
    }
    return authority.issue("server");
}

} // namespace

struct TlsFront::Context
{
    SSL_CTX* ssl = SSL_CTX_new(TLS_server_method());

    Context(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile)
    {
        // The context is freed here because a constructor that throws never runs the destructor.
        if (!ssl || SSL_CTX_use_certificate_chain_file(ssl, certificateFile.c_str()) != 1
            || SSL_CTX_use_PrivateKey_file(ssl, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
            SSL_CTX_free(ssl);
            throw std::runtime_error("TLS front: cannot load " + certificateFile.string());
        }
    }
    ~Context() { SSL_CTX_free(ssl); }
};

TlsFront::TlsFront(std::uint16_t upstreamPort,
                   const std::filesystem::path& certificateFile,
                   const std::filesystem::path& keyFile)
    : m_upstreamPort(upstreamPort)
    , m_context(std::make_unique<Context>(certificateFile, keyFile))
    , m_listener([this](int client) { serve(client); })
{ }

TlsFront::~TlsFront()
{
    m_listener.stop();
}

std::string TlsFront::url() const
{
    return "https://127.0.0.1:" + std::to_string(port());
}

std::size_t TlsFront::handshakes() const
{
    std::lock_guard lock(m_mutex);
    return m_handshakes;
}

std::size_t TlsFront::failedHandshakes() const
{
    std::lock_guard lock(m_mutex);
    return m_failedHandshakes;
}

void TlsFront::serve(int client)
{
    // OpenSSL writes with write(), which raises SIGPIPE when the client has gone: blocked in this
    // connection's thread, the write fails with EPIPE instead of ending the test process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    SSL* ssl = SSL_new(m_context->ssl);
    SSL_set_fd(ssl, client);
    // A blocking handshake; any failure, such as a client refusing the certificate during it, is
    // counted as failed.
    const bool accepted = SSL_accept(ssl) == 1;
    {
        std::lock_guard lock(m_mutex);
        ++(accepted ? m_handshakes : m_failedHandshakes);
    }
    // OpenSSL's error queue belongs to this thread; clearing it keeps a failed handshake's errors
    // from showing up in later OpenSSL calls on the same thread.
    ERR_clear_error();
    // The upstream connection is opened with the first bytes that come through: a client that
    // refuses the certificate after the handshake (its check of the host name) reaches nothing.
    char buffer[16384];
    // After a failed handshake nothing is read. A read of zero or less leaves upstream at -1, so
    // nothing is relayed.
    const int first = accepted ? SSL_read(ssl, buffer, sizeof buffer) : 0;
    const int upstream = first > 0 ? LoopbackListener::connectTo(m_upstreamPort) : -1;
    if (upstream >= 0) {
        // Registered so the listener's stop can shut it down.
        m_listener.track(upstream);
        // Both ways until either side closes; the listener's stop shuts both sockets down.
        bool open = LoopbackListener::sendAll(upstream, std::string_view(buffer, std::size_t(first)));
        while (open) {
            // Bytes OpenSSL has already decrypted do not make the raw socket readable, so poll
            // would hang on them; they are read first.
            if (SSL_pending(ssl) == 0) {
                pollfd fds[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
                if (::poll(fds, 2, -1) < 0) {
                    if (errno == EINTR)
                        continue;
                    break;
                }
                // Upstream is served first when ready; a hang-up or error also sets revents, and
                // the recv then returns zero or less, which closes the relay.
                if (fds[1].revents) {
                    const ssize_t n = ::recv(upstream, buffer, sizeof buffer, 0);
                    open = n > 0 && writeAll(ssl, buffer, int(n));
                    continue;
                }
            }
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            open = n > 0 && LoopbackListener::sendAll(upstream, std::string_view(buffer, std::size_t(n)));
        }
        // Sends the TLS close notice before the upstream socket is handed back to the listener.
        SSL_shutdown(ssl);
        m_listener.release(upstream);
    }
    SSL_free(ssl);
    ERR_clear_error();
}

TlsTestFront::TlsTestFront(std::uint16_t upstreamPort, TlsCertificate certificate)
    : m_authority(m_dir.path())
    , m_certificate(issueFor(m_authority, m_dir.path(), certificate))
    , m_front(upstreamPort, m_certificate.certificateFile, m_certificate.keyFile)
{ }

TlsTestFront::~TlsTestFront()
{
    // Defaults are reset only when this object installed them.
    if (m_trusted)
        HttpOptions::setDefaults(std::nullopt);
}

void TlsTestFront::trustForEveryClient()
{
    // Copies the current defaults and changes only the CA file, so other default options are kept.
    HttpOptions options = HttpOptions::defaults();
    options.caFile = caFile();
    HttpOptions::setDefaults(options);
    m_trusted = true;
}

} // namespace ks::testing
