#pragma once

#include "ks_platform/http_response.h"

#include <chrono>
#include <memory>
#include <stop_token>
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
};

struct HttpOptions
{
    // Time allowed to set up the connection (TLS included).
    std::chrono::milliseconds connectTimeout;
    // Time allowed without a byte going either way once the request has started.
    std::chrono::milliseconds stallTimeout;
    // Keeps connections open for the next request to the same peer.
    bool reuseConnections = true;

    // The build's timeouts, connections reused.
    static HttpOptions defaults();
};

// A blocking HTTP client over libcurl for http and https addresses. TLS certificates and host
// names are always verified; redirects are not followed (a reply is returned as it is). A request
// fails with an HttpException when no reply can be read: refused or broken connection, unknown
// host, timeout, or a triggered stop token, which aborts the request at once. An HTTP error status
// is a reply, not a failure.
//
// An object is used by one thread at a time; it keeps its connections open between requests.
class HttpClient
{
public:
    explicit HttpClient(HttpOptions options = HttpOptions::defaults());
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The calling thread's client, so that the requests of one thread share its connections.
    static HttpClient& forThread();

    const HttpOptions& options() const { return m_options; }
    void setOptions(const HttpOptions& options) { m_options = options; }

    HttpResponse send(const HttpRequest& request, std::stop_token stop = {});

    HttpResponse get(const std::string& url, std::vector<HttpHeader> headers = {}, std::stop_token stop = {});
    HttpResponse
    post(const std::string& url, std::string body, std::vector<HttpHeader> headers = {}, std::stop_token stop = {});
    HttpResponse
    put(const std::string& url, std::string body, std::vector<HttpHeader> headers = {}, std::stop_token stop = {});

private:
    struct Handles;
    HttpOptions m_options;
    std::unique_ptr<Handles> m_handles;
};

} // namespace ks
