#include "ks_platform/http_client.h"

#include "ks_platform/curl_library.h"
#include "ks_platform/http_exception.h"

#include "build_settings.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

namespace ks
{
namespace
{

using Clock = std::chrono::steady_clock;
using Kind = HttpException::Kind;

// Loads libcurl on the first use.
const CurlLibrary& curl()
{
    return CurlLibrary::get();
}

struct Peer
{
    std::string host;
    int port = 0;
};

// The host and port of an absolute http(s) URL, for error texts; the URL itself is never quoted.
Peer peerOf(const std::string& url)
{
    CURLU* handle = curl().url();
    if (!handle)
        throw HttpException(Kind::Transport, "Out of memory.", {}, 0);
    Peer peer;
    std::string scheme;
    bool valid = curl().url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    auto read = [&](CURLUPart part, unsigned flags) {
        char* value = nullptr;
        std::string out;
        if (curl().url_get(handle, part, &value, flags) == CURLUE_OK && value)
            out = value;
        curl().free(value);
        return out;
    };
    if (valid) {
        scheme = read(CURLUPART_SCHEME, 0);
        peer.host = read(CURLUPART_HOST, 0);
        const std::string port = read(CURLUPART_PORT, CURLU_DEFAULT_PORT);
        peer.port = port.empty() ? 0 : std::atoi(port.c_str());
    }
    curl().url_cleanup(handle);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (!valid || peer.host.empty())
        throw HttpException(Kind::InvalidAddress, "The address is not an absolute http or https URL.", {}, 0);
    if (scheme != "http" && scheme != "https")
        throw HttpException(Kind::InvalidAddress,
                            "Only http and https addresses are supported (host " + peer.host + ", port "
                                + std::to_string(peer.port) + ").",
                            peer.host, peer.port);
    return peer;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

bool hasHeader(const std::vector<HttpHeader>& headers, std::string_view name)
{
    return std::any_of(headers.begin(), headers.end(), [&](const HttpHeader& h) {
        return h.name.size() == name.size()
            && std::equal(h.name.begin(), h.name.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    });
}

struct Transfer
{
    HttpResponse response;
    Clock::time_point lastActivity = Clock::now();
    curl_off_t lastBytes = 0;
    // The connection was made (or taken up again) and the request was about to go.
    bool connected = false;
};

int onConnected(void* user, char*, char*, int, int)
{
    static_cast<Transfer*>(user)->connected = true;
    return CURL_PREREQFUNC_OK;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    transfer->response.body.append(data, size * count);
    transfer->lastActivity = Clock::now();
    return size * count;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    transfer->lastActivity = Clock::now();
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new status line: an interim (1xx) reply's headers are not the final reply's.
        transfer->response.headers.clear();
        // "HTTP/1.1 500 Internal Server Error": the reason phrase follows the second blank.
        const auto first = line.find(' ');
        const auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        transfer->response.reason
            = second == std::string_view::npos ? std::string() : std::string(trim(line.substr(second + 1)));
        return size * count;
    }
    const auto colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
        transfer->response.headers.push_back(
            {std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1)))});
    return size * count;
}

int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded)
{
    auto* transfer = static_cast<Transfer*>(user);
    if (downloaded + uploaded != transfer->lastBytes) {
        transfer->lastBytes = downloaded + uploaded;
        transfer->lastActivity = Clock::now();
    }
    return 0;
}

using Reason = HttpException::Reason;

// What went wrong, for a failed transfer: the reason and its text. `verifyResult` is the
// certificate verification's result (an X509_V_ERR_ code), `detail` libcurl's own text.
std::pair<Reason, std::string> reasonFor(CURLcode code, long osErrno, long verifyResult, const std::string& detail)
{
    // The verification's own words, where libcurl gave some.
    const auto tls = [&](Reason reason, const std::string& what) {
        return std::pair(reason, detail.empty() ? what : what + ": " + detail);
    };
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return {osErrno == ECONNREFUSED ? Reason::Refused : Reason::Unreachable,
                osErrno ? "Connection failed: " + std::string(std::strerror(int(osErrno))) : "Connection failed"};
    case CURLE_COULDNT_RESOLVE_HOST:
        return {Reason::HostNotFound, "Host not found"};
    case CURLE_GOT_NOTHING:
        return {Reason::ConnectionBroken, "The server closed the connection without a reply"};
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return {Reason::ConnectionBroken, "The connection broke off: " + std::string(curl().easy_strerror(code))};
    case CURLE_PEER_FAILED_VERIFICATION:
        switch (verifyResult) {
        // X509_V_ERR_CERT_HAS_EXPIRED
        case 10:
            return tls(Reason::CertificateExpired, "Certificate expired");
        // X509_V_ERR_UNSPECIFIED, libcurl's mark that the chain was not judged: its own check of the
        // name, made first, failed; X509_V_ERR_HOSTNAME_MISMATCH and X509_V_ERR_IP_ADDRESS_MISMATCH
        // where OpenSSL checked the name.
        case 0:
        case 1:
        case 62:
        case 64:
            return tls(Reason::CertificateWrongHost, "Certificate for another host");
        default:
            return tls(Reason::CertificateUntrusted, "Certificate not trusted");
        }
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return tls(Reason::TlsFailed, "Secure connection failed");
    default:
        return {Reason::Other, curl().easy_strerror(code)};
    }
}

std::string withPeer(const std::string& reason, const Peer& peer)
{
    return reason + " (host " + peer.host + ", port " + std::to_string(peer.port) + ").";
}

} // namespace

// One easy handle, configured once and kept for every request of its client: per request only
// what differs from the request before is set again (curl keeps options between transfers).
struct HttpClient::Handles
{
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    // The callbacks write here, for whichever request is under way.
    Transfer transfer;
    char errorText[CURL_ERROR_SIZE] = {};
    // The authority file and folder libcurl trusts when none is given: the system's store.
    std::string systemCaFile;
    std::string systemCaPath;

    // What the handle is set to now.
    std::string url;
    Peer peer; // of `url`
    std::string method;
    std::vector<HttpHeader> headers;
    bool headersWithBody = false;
    bool headersSet = false;
    curl_slist* headerList = nullptr;
    std::optional<HttpOptions> applied;
    bool appliedFresh = false;

    ~Handles()
    {
        if (easy)
            curl().easy_cleanup(easy);
        if (multi)
            curl().multi_cleanup(multi);
        // Not loaded at all when the client could not be made for want of libcurl: asking for it
        // again here would throw out of a destructor.
        if (headerList)
            curl().slist_free_all(headerList);
    }

    // The settings that no request changes.
    void setUp()
    {
        curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl().easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl().easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl().easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        curl().easy_setopt(easy, CURLOPT_PREREQFUNCTION, onConnected);
        curl().easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
        curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        char* builtIn = nullptr;
        if (curl().easy_getinfo(easy, CURLINFO_CAINFO, &builtIn) == CURLE_OK && builtIn)
            systemCaFile = builtIn;
        builtIn = nullptr;
        if (curl().easy_getinfo(easy, CURLINFO_CAPATH, &builtIn) == CURLE_OK && builtIn)
            systemCaPath = builtIn;
        method = "GET";
    }

    // The address; parsed (for the peer of error texts) only when it is not the one before.
    const Peer& setUrl(const std::string& text)
    {
        if (text != url || url.empty()) {
            peer = peerOf(text);
            url = text;
            curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
        }
        return peer;
    }

    // `fresh`: a connection of its own for this request, closed after it.
    void setOptions(const HttpOptions& options, bool fresh)
    {
        if (applied && applied->connectTimeout == options.connectTimeout && appliedFresh == fresh
            && applied->lowSpeedLimit == options.lowSpeedLimit && applied->lowSpeedTime == options.lowSpeedTime
            && applied->caFile == options.caFile)
            return;
        if (!applied || applied->caFile != options.caFile) {
            // Connections kept for another authority are not taken up again: libcurl matches them
            // by their TLS settings.
            // A given file replaces the system's store: its certificate folder as well.
            const std::string& caFile = options.caFile.empty() ? systemCaFile : options.caFile;
            const std::string caPath = options.caFile.empty() ? systemCaPath : std::string();
            curl().easy_setopt(easy, CURLOPT_CAINFO, caFile.empty() ? nullptr : caFile.c_str());
            curl().easy_setopt(easy, CURLOPT_CAPATH, caPath.empty() ? nullptr : caPath.c_str());
        }
        curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeout.count()));
        curl().easy_setopt(easy, CURLOPT_FORBID_REUSE, fresh ? 1L : 0L);
        curl().easy_setopt(easy, CURLOPT_FRESH_CONNECT, fresh ? 1L : 0L);
        curl().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedLimit);
        curl().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(options.lowSpeedTime.count()));
        applied = options;
        appliedFresh = fresh;
    }

    void setHeaders(const std::vector<HttpHeader>& wanted, bool withBody)
    {
        if (headersSet && wanted == headers && withBody == headersWithBody)
            return;
        curl_slist* list = nullptr;
        for (const HttpHeader& header : wanted)
            list = curl().slist_append(list, (header.name + ": " + header.value).c_str());
        if (withBody) {
            // No "Expect: 100-continue" round trip, and no content type the caller did not ask for.
            list = curl().slist_append(list, "Expect:");
            if (!hasHeader(wanted, "Content-Type"))
                list = curl().slist_append(list, "Content-Type:");
        }
        curl().easy_setopt(easy, CURLOPT_HTTPHEADER, list);
        curl().slist_free_all(headerList);
        headerList = list;
        headers = wanted;
        headersWithBody = withBody;
        headersSet = true;
    }

    void setMethod(const HttpRequest& request)
    {
        if (request.method == "GET") {
            if (method != "GET")
                curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else {
            // The body pointer changes with every request; setting it also selects a POST.
            curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
            curl().easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        }
        if (request.method != method) {
            curl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method == "PUT" ? "PUT" : nullptr);
            method = request.method;
        }
    }
};

namespace
{

std::mutex g_defaultsMutex;
std::optional<HttpOptions> g_defaults;
// Counts the changes of g_defaults, so that a thread's client sees one without taking the lock.
std::atomic<unsigned> g_defaultsChanges{0};

} // namespace

HttpOptions HttpOptions::defaults()
{
    {
        std::lock_guard lock(g_defaultsMutex);
        if (g_defaults)
            return *g_defaults;
    }
    return HttpOptions{std::chrono::seconds(build::kHttpConnectTimeoutSeconds),
                       std::chrono::seconds(build::kHttpStallTimeoutSeconds),
                       true,
                       std::chrono::seconds(build::kHttpRequestTimeoutSeconds),
                       build::kHttpLowSpeedLimit,
                       std::chrono::seconds(build::kHttpLowSpeedTimeSeconds),
                       {}};
}

void HttpOptions::setDefaults(std::optional<HttpOptions> options)
{
    std::lock_guard lock(g_defaultsMutex);
    g_defaults = std::move(options);
    g_defaultsChanges.fetch_add(1, std::memory_order_release);
}

HttpClient::HttpClient(HttpOptions options)
    : m_options(options)
    , m_handles(std::make_unique<Handles>())
{
    try {
        curl();
    } catch (const Exception& missing) {
        throw HttpException(Kind::Transport, missing.message(), {}, 0);
    }
    m_handles->multi = curl().multi_init();
    m_handles->easy = curl().easy_init();
    if (!m_handles->multi || !m_handles->easy)
        throw HttpException(Kind::Transport, "The HTTP client could not be created.", {}, 0);
    m_handles->setUp();
}

HttpClient::~HttpClient() = default;

HttpClient& HttpClient::forThread()
{
    thread_local unsigned seen = g_defaultsChanges.load(std::memory_order_acquire);
    thread_local HttpClient client;
    const unsigned changes = g_defaultsChanges.load(std::memory_order_acquire);
    if (changes != seen) {
        seen = changes;
        client.setOptions(HttpOptions::defaults());
    }
    return client;
}

HttpResponse HttpClient::get(const std::string& url, std::vector<HttpHeader> headers, StopToken stop)
{
    return send({"GET", url, std::move(headers), {}}, std::move(stop));
}

HttpResponse HttpClient::post(const std::string& url, std::string body, std::vector<HttpHeader> headers, StopToken stop)
{
    return send({"POST", url, std::move(headers), std::move(body)}, std::move(stop));
}

HttpResponse HttpClient::put(const std::string& url, std::string body, std::vector<HttpHeader> headers, StopToken stop)
{
    return send({"PUT", url, std::move(headers), std::move(body)}, std::move(stop));
}

HttpResponse HttpClient::send(const HttpRequest& request, StopToken stop)
{
    Handles& handles = *m_handles;
    const Peer& peer = handles.setUrl(request.url);
    const bool withBody = request.method == "POST" || request.method == "PUT";
    if (!withBody && request.method != "GET")
        throw HttpException(Kind::InvalidAddress, "Unsupported HTTP method " + request.method + ".", peer.host,
                            peer.port);
    if (stop.stopRequested())
        throw HttpException(Kind::Aborted, withPeer("The request was cancelled", peer), peer.host, peer.port);

    CURL* easy = handles.easy;
    CURLM* multi = handles.multi;
    handles.setOptions(m_options, !m_options.reuseConnections || request.atMostOnce);
    handles.setHeaders(request.headers, withBody);
    handles.setMethod(request);
    Transfer& transfer = handles.transfer;
    transfer = Transfer();
    handles.errorText[0] = '\0';

    if (curl().multi_add_handle(multi, easy) != CURLM_OK)
        throw HttpException(Kind::Transport, withPeer("The request could not be started", peer), peer.host, peer.port);
    struct HandleGuard
    {
        CURLM* multi;
        CURL* easy;
        ~HandleGuard() { curl().multi_remove_handle(multi, easy); }
    } handleGuard{multi, easy};

    // Wakes the wait below as soon as the caller asks to stop.
    StopCallback wake(stop, [multi] { curl().multi_wakeup(multi); });

    const auto started = Clock::now();
    const auto deadline
        = m_options.requestTimeout.count() > 0 ? started + m_options.requestTimeout : Clock::time_point::max();
    transfer.lastActivity = started;
    int running = 1;
    while (true) {
        if (curl().multi_perform(multi, &running) != CURLM_OK)
            throw HttpException(Kind::Transport, withPeer("The request failed", peer), peer.host, peer.port);
        if (!running)
            break;
        if (stop.stopRequested())
            throw HttpException(Kind::Aborted, withPeer("The request was cancelled", peer), peer.host, peer.port);
        const auto now = Clock::now();
        const auto idle = now - transfer.lastActivity;
        if (idle >= m_options.stallTimeout)
            throw HttpException(Kind::Timeout,
                                withPeer("No data for " + std::to_string(m_options.stallTimeout.count()) + " ms", peer),
                                peer.host, peer.port);
        // However the bytes come, a request ends within its time.
        if (now >= deadline)
            throw HttpException(
                Kind::Timeout,
                withPeer("No complete reply within " + std::to_string(m_options.requestTimeout.count()) + " ms", peer),
                peer.host, peer.port);
        const auto left = std::min(std::chrono::duration_cast<std::chrono::milliseconds>(m_options.stallTimeout - idle),
                                   std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
        const int wait = int(std::clamp<long long>(left.count() + 1, 1, 1000));
        curl().multi_poll(multi, nullptr, 0, wait, nullptr);
    }

    CURLcode result = CURLE_OK;
    int queued = 0;
    while (CURLMsg* message = curl().multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            result = message->data.result;
    }
    if (result != CURLE_OK) {
        long osErrno = 0;
        curl().easy_getinfo(easy, CURLINFO_OS_ERRNO, &osErrno);
        long verifyResult = 0;
        curl().easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
        const Kind kind = result == CURLE_OPERATION_TIMEDOUT ? Kind::Timeout : Kind::Transport;
        // Past the connection, libcurl times out only for the lowest transfer rate.
        const auto [reason, text] = result != CURLE_OPERATION_TIMEDOUT
            ? reasonFor(result, osErrno, verifyResult, handles.errorText)
            : std::pair(Reason::Other,
                        transfer.connected
                            ? "Slower than " + std::to_string(m_options.lowSpeedLimit) + " bytes a second for "
                                + std::to_string(m_options.lowSpeedTime.count()) + " s"
                            : "No connection within " + std::to_string(m_options.connectTimeout.count()) + " ms");
        // Only a failed connect leaves an errno that describes the failure.
        const int osError = result == CURLE_COULDNT_CONNECT ? int(osErrno) : 0;
        throw HttpException(kind, withPeer(text, peer), peer.host, peer.port, osError, reason);
    }
    long status = 0;
    curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.response.status = int(status);
    return std::move(transfer.response);
}

} // namespace ks
