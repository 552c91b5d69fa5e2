#pragma once

#include "ks_platform/http_client.h"
#include "ks_platform/stop_token.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace ks
{

// The maker's package server as the footer uses it: the version query, the installer query, the
// usage record and the package's page. Every path segment taken from elsewhere (package name,
// version, user and host name, installer file name) is percent-encoded as one segment, and a
// segment that is empty, "." or ".." is refused (ks::Exception), so no text can change which
// path the server sees.
class KSDepotClient
{
public:
    // A reply with a status in 200..299. A body of a JSON content type is decoded; any other body
    // is kept as a JSON text, and an empty body is null.
    struct Reply
    {
        int status = 0;
        nlohmann::json body;
    };

    KSDepotClient(std::string baseUrl, HttpOptions options);

    const std::string& baseUrl() const { return m_baseUrl; }
    const HttpOptions& options() const { return m_options; }
    // False when no package server is configured (an empty address): then nothing is asked.
    bool isConfigured() const { return !m_baseUrl.empty(); }

    // base/api/packages/<name>
    std::string packageUrl(std::string_view name) const;
    // base/api/installers/<name>/versions/<version>/<fileName>
    std::string installerUrl(std::string_view name, std::string_view version, std::string_view fileName) const;
    // base/api/record/<name>/<version>/<user>/<host>/macos
    std::string
    recordUrl(std::string_view name, std::string_view version, std::string_view user, std::string_view host) const;
    // base/packages/<name>: the package's page for the browser.
    std::string pageUrl(std::string_view name) const;

    // Blocking requests for a pool thread, each on a new HTTP client with this client's options.
    // A status outside 200..299, a request that gets no reply and a JSON body that cannot be read
    // fail with an exception; `stop` aborts the request.
    Reply get(const std::string& url, StopToken stop = {}) const;
    // Sends a PUT without a body; the reply's body is not read.
    void put(const std::string& url, StopToken stop = {}) const;

    // One segment of a path, encoded; refuses "", "." and "..".
    static std::string segment(std::string_view text);
    // The body of a reply as the client decodes it (see Reply).
    static nlohmann::json decodeBody(const HttpResponse& response);

private:
    std::string m_baseUrl;
    HttpOptions m_options;
};

} // namespace ks
