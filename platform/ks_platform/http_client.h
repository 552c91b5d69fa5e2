#pragma once

#include "ks_platform/http_response.h"
#include "ks_platform/stop_token.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ks
{

struct HttpRequest
{
    std::string method = "GET"; // GET, POST or PUT
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body; // sent with POST and PUT, also when empty
    // A request that changes something on the peer. It goes on a connection of its own that is
    // closed after it: libcurl sends a request again when a reused connection dies before the
    // reply, which must not happen to it.
    bool atMostOnce = false;
};

struct HttpOptions
{
    // Time allowed to set up the connection (TLS included).
    std::chrono::milliseconds connectTimeout;
    // Time allowed without a byte going either way once the request has started.
    std::chrono::milliseconds stallTimeout;
    // Keeps connections open for the next request to the same peer.
    bool reuseConnections = true;
    // Time allowed for the whole request, from its start to the reply's last byte; zero: no limit.
    std::chrono::milliseconds requestTimeout{0};
    // The lowest transfer rate, libcurl's low-speed limit: a request that moves fewer than
    // `lowSpeedLimit` bytes a second for `lowSpeedTime` (whole seconds) fails; zero: no limit.
    long lowSpeedLimit = 0;
    std::chrono::seconds lowSpeedTime{0};
    // A PEM file of the certificate authorities to trust in place of the system's store; empty:
    // the system's store. It chooses whom to trust, never whether to verify.
    std::string caFile{};

    // The build's timeouts and limits, connections reused; what setDefaults() gave, if anything.
    static HttpOptions defaults();
    // Replaces the build's values for every thread's client from its next request on, for tests
    // that need short limits or their own authority where they cannot reach the client (another
    // thread's); none restores them.
    static void setDefaults(std::optional<HttpOptions> options);
};

// A blocking HTTP client over libcurl for http and https addresses. TLS certificates and host
// names are always verified; redirects are not followed (a reply is returned as it is). A request
// fails with an HttpException when no reply can be read: refused or broken connection, unknown
// host, a certificate that fails verification, timeout, or a triggered stop token, which aborts
// the request at once. An HTTP error status is a reply, not a failure.
//
// An object is used by one thread at a time; it keeps its connections open between requests.
class HttpClient
{
public:
    explicit HttpClient(HttpOptions options = HttpOptions::defaults());
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The calling thread's client, so that the requests of one thread share its connections. It
    // takes up the defaults again whenever setDefaults() changed them.
    static HttpClient& forThread();

    const HttpOptions& options() const { return m_options; }
    void setOptions(const HttpOptions& options) { m_options = options; }

    HttpResponse send(const HttpRequest& request, StopToken stop = {});

    HttpResponse get(const std::string& url, std::vector<HttpHeader> headers = {}, StopToken stop = {});
    HttpResponse
    post(const std::string& url, std::string body, std::vector<HttpHeader> headers = {}, StopToken stop = {});
    HttpResponse
    put(const std::string& url, std::string body, std::vector<HttpHeader> headers = {}, StopToken stop = {});

private:
    struct Handles;
    HttpOptions m_options;
    std::unique_ptr<Handles> m_handles;
};

} // namespace ks
