/*
 * Sends one mail through an SMTP relay with libcurl's multi interface. send checks the relay
 * address, redacts secrets from the subject and bodies, builds the MIME text and hands it to
 * libcurl through onRead. Meanwhile onDebug records activity and refusal replies in a Transfer,
 * and the socket callbacks track open sockets in Sockets. Its own loop enforces the connect
 * timeout, the stall timeout and the stop token. Afterwards libcurl's result becomes an
 * SmtpException of the matching kind, or a SendReport with the greeting and data times.
 */
#include "ks_platform/smtp_sender.h"

#include "ks_platform/curl_library.h"
#include "ks_platform/descriptors.h"
#include "ks_platform/secrets.h"
#include "ks_platform/smtp_exception.h"
#include "ks_platform/uuid.h"

#include "build_settings.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <vector>

namespace ks
{
namespace
{

using Clock = std::chrono::steady_clock;
using Kind = SmtpException::Kind;

// Loads libcurl on the first use.
const CurlLibrary& curl()
{
    return CurlLibrary::get();
}

// Accepts only ASCII letters, digits, '-', '.' and ':' (for an IPv6 literal), at most 253
// characters. send refuses any other relay host before building a URL from it.
bool isHostName(std::string_view host)
{
    return !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (std::isalnum(u) && u < 0x80) || c == '-' || c == '.' || c == ':';
    });
}

// The name this machine gives in its EHLO; "localhost" when the system's name is no plain host name.
std::string ehloName()
{
    // The buffer is zeroed and gethostname gets one byte less, so the name always ends in a
    // terminator, even when truncated.
    char name[256] = {};
    // ':' passes isHostName for relay addresses but is refused for the EHLO name.
    if (::gethostname(name, sizeof name - 1) == 0 && isHostName(name) && !std::strchr(name, ':'))
        return name;
    return "localhost";
}

std::string domainOf(const std::string& address)
{
    // The part after the last '@' gives the message id its domain; an address without '@' gives
    // "localhost".
    const auto at = address.rfind('@');
    return at == std::string::npos ? std::string("localhost") : address.substr(at + 1);
}

struct Transfer
{
    // Points to the MIME text held by send.
    const std::string* mime = nullptr;
    // How many bytes of the MIME text have been handed to libcurl.
    std::size_t offset = 0;
    // The last sign of life on the connection, renewed by reads, debug output and the moment of
    // connection; the stall timer measures from it.
    Clock::time_point lastActivity = Clock::now();
    // When the first reply line arrived; reported as the opening of the connection.
    std::optional<std::chrono::system_clock::time_point> greeted;
    // When libcurl first asked for message data; reported as the start of sending.
    std::optional<std::chrono::system_clock::time_point> dataStarted;
    // Reply text received so far that does not yet end in a newline.
    std::string partialReply;
    std::string lastRefusal; // the relay's last error reply, e.g. "550 5.1.1 No such user"
};

std::size_t onRead(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    if (!transfer->dataStarted)
        transfer->dataStarted = std::chrono::system_clock::now();
    // take never exceeds left, so offset never passes the size. At the end take is 0, which tells
    // libcurl the upload is complete: a 10-byte text with a 16384-byte buffer goes in one call,
    // and the next returns 0.
    const std::size_t left = transfer->mime->size() - transfer->offset;
    const std::size_t take = std::min(left, size * count);
    std::memcpy(buffer, transfer->mime->data() + transfer->offset, take);
    transfer->offset += take;
    transfer->lastActivity = Clock::now();
    return take;
}

// Every reply line, command and step of the TLS handshake counts as activity for the stall timer;
// the reply lines are kept so that a refusal can be told in the relay's own words.
int onDebug(CURL*, curl_infotype type, char* data, std::size_t size, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    // CURLINFO_TEXT is libcurl's own commentary, not traffic, so it neither counts as activity nor
    // is parsed.
    if (type == CURLINFO_TEXT)
        return 0;
    transfer->lastActivity = Clock::now();
    if (type != CURLINFO_HEADER_IN)
        return 0;
    if (!transfer->greeted)
        transfer->greeted = std::chrono::system_clock::now();
    // Reply data may arrive in pieces. Complete lines are cut off one at a time, and the remainder
    // waits for the next call.
    transfer->partialReply.append(data, size);
    std::size_t end;
    while ((end = transfer->partialReply.find('\n')) != std::string::npos) {
        std::string line = transfer->partialReply.substr(0, end);
        transfer->partialReply.erase(0, end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        // A refusal is followed by the reply to QUIT, so the last error reply is the one to tell.
        if (line.size() >= 3 && (line[0] == '4' || line[0] == '5') && std::isdigit(static_cast<unsigned char>(line[1])))
            transfer->lastRefusal = line.substr(0, 300);
    }
    return 0;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // Returning 0 lets the transfer go on; stopping is handled in the loop of send.
    return 0;
}

// The sockets of the transfer, so that an abandoned send can cut them: libcurl ends an SMTP
// transfer that is taken away from it by finishing the conversation, and would wait for the relay.
struct Sockets
{
    std::vector<curl_socket_t> open;

    // shutdown rather than close: the descriptors stay libcurl's to close through onCloseSocket,
    // but any read or write on them ends at once.
    void cutAll()
    {
        for (const curl_socket_t socket : open)
            ::shutdown(socket, SHUT_RDWR);
    }
};

curl_socket_t onOpenSocket(void* user, curlsocktype, curl_sockaddr* address)
{
    // Every socket libcurl opens is made here and recorded, so cutAll can reach it.
    const curl_socket_t socket = openSocketCloseOnExec(address->family, address->socktype, address->protocol);
    if (socket != CURL_SOCKET_BAD)
        static_cast<Sockets*>(user)->open.push_back(socket);
    return socket;
}

int onCloseSocket(void* user, curl_socket_t socket)
{
    auto& open = static_cast<Sockets*>(user)->open;
    // The socket is dropped from the list before it is closed, so cutAll never acts on a
    // descriptor number the system may already have reused.
    open.erase(std::remove(open.begin(), open.end(), socket), open.end());
    return ::close(socket);
}

std::string timeText(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    // Milliseconds within the second, appended to the local time as "YYYY-MM-DD hh:mm:ss.mmm".
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, int(millis));
    return text;
}

} // namespace

SmtpServer SmtpServer::relay()
{
    // Host, port and both timeouts come from the build settings.
    return SmtpServer{build::kMailRelayHost,
                      build::kMailRelayPort,
                      {},
                      std::chrono::seconds(build::kMailConnectTimeoutSeconds),
                      std::chrono::seconds(build::kMailStallTimeoutSeconds)};
}

std::string SendReport::toString() const
{
    return "Message successfully sent.\nConnection was opened at: " + timeText(connectionOpened)
        + ".\nSending the message started at: " + timeText(messageSendingStart)
        + " and finished at: " + timeText(messageSendingEnd) + ".";
}

SmtpSender::SmtpSender(SmtpServer server)
    : m_server(std::move(server))
{ }

SendReport SmtpSender::send(const MailMessage& message, StopToken stop) const
{
    const std::string& host = m_server.host;
    const int port = m_server.port;
    // Every failure names the relay's host and port in its text and carries them as fields.
    auto fail = [&](Kind kind, const std::string& reason) -> SmtpException {
        return SmtpException(kind, reason + " (host " + host + ", port " + std::to_string(port) + ").", host, port);
    };
    // The host must pass isHostName and the port lie from 1 to 65535; otherwise nothing is sent.
    if (!isHostName(host) || port <= 0 || port > 65535)
        throw fail(Kind::Connection, "The mail relay's address is not valid");

    // The message id is "<", a UUID, "@", the sender's domain and ">"; the report returns it too.
    std::string messageId(1, '<');
    messageId += uuidV1() + "@" + domainOf(message.from.address) + ">";
    // Whoever composed it, no mail carries a secret out of the process.
    MailMessage cleaned = message;
    cleaned.subject = Secrets::redact(std::move(cleaned.subject));
    cleaned.text = Secrets::redact(std::move(cleaned.text));
    cleaned.html = Secrets::redact(std::move(cleaned.html));
    // The MIME text is built from the cleaned copy, so the caller's message stays as it was.
    const std::string mime = cleaned.toMime(messageId, std::time(nullptr));
    // A stop requested before this point fails as Aborted before libcurl is touched.
    if (stop.stopRequested())
        throw fail(Kind::Aborted, "Sending the mail was cancelled");

    try {
        // Loading libcurl first turns a load failure into a Connection SmtpException carrying the
        // loader's message.
        curl();
    } catch (const Exception& missing) {
        throw fail(Kind::Connection, missing.message());
    }
    struct Handles
    {
        CURLM* multi = curl().multi_init();
        CURL* easy = curl().easy_init();
        curl_slist* recipients = nullptr;
        Sockets sockets;
        bool added = false;
        bool finished = false;
        // Teardown runs in order. The sockets of an unfinished transfer are cut so cleanup does
        // not wait for the relay. The easy handle is detached from the multi handle. Then the
        // recipient list, the easy handle and the multi handle are freed.
        ~Handles()
        {
            if (!finished)
                sockets.cutAll();
            if (added)
                curl().multi_remove_handle(multi, easy);
            curl().slist_free_all(recipients);
            if (easy)
                curl().easy_cleanup(easy);
            if (multi)
                curl().multi_cleanup(multi);
        }
    } handles;
    if (!handles.multi || !handles.easy)
        throw fail(Kind::Connection, "The mail could not be prepared");
    // To and Cc addresses both become envelope recipients, each in angle brackets.
    for (const std::string& address : message.recipients)
        handles.recipients = curl().slist_append(handles.recipients, ("<" + address + ">").c_str());
    for (const std::string& address : message.ccRecipients)
        handles.recipients = curl().slist_append(handles.recipients, ("<" + address + ">").c_str());

    Transfer transfer;
    transfer.mime = &mime;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // An IPv6 literal must be bracketed in the URL. The URL path gives libcurl the name to send in
    // EHLO.
    const std::string hostPart = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    const std::string url = "smtp://" + hostPart + ":" + std::to_string(port) + "/" + ehloName();
    const std::string sender = "<" + message.from.address + ">";

    CURL* easy = handles.easy;
    curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "smtp");
    // STARTTLS after the greeting, or no mail at all.
    curl().easy_setopt(easy, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    // At least TLS 1.2 is required, and both the certificate chain and the host name are checked.
    curl().easy_setopt(easy, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // With a CA file set, only that file is trusted and the default certificate directory is
    // switched off.
    if (!m_server.caFile.empty()) {
        curl().easy_setopt(easy, CURLOPT_CAINFO, m_server.caFile.c_str());
        curl().easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    // Keeps libcurl from using signals for its timeouts.
    curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The loop below keeps both limits exactly: the connect timeout until the connection stands,
    // then the stall timeout. libcurl's own limits are only a backstop behind them: its connect
    // timeout also covers the relay's greeting and the STARTTLS handshake, so a relay that takes
    // the connection and says nothing would otherwise read as no connection at all.
    curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                       long(m_server.connectTimeout.count() + 2 * m_server.stallTimeout.count() + 1000));
    // As a worked example, a connect timeout of 10000 ms and a stall timeout of 30000 ms give
    // backstops of 10000 + 60000 + 1000 = 71000 ms for the connection and (60000 + 1999) / 1000 =
    // 61 s for a reply, never below 1 s.
    curl().easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                       long(std::max<long long>(1, (2 * m_server.stallTimeout.count() + 1999) / 1000)));
    // Both socket callbacks share handles.sockets, so an abandoned send can cut every open socket.
    curl().easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, onOpenSocket);
    curl().easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &handles.sockets);
    curl().easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, onCloseSocket);
    curl().easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, &handles.sockets);
    curl().easy_setopt(easy, CURLOPT_MAIL_FROM, sender.c_str());
    curl().easy_setopt(easy, CURLOPT_MAIL_RCPT, handles.recipients);
    // The body is an upload of exactly mime.size() bytes, pulled through onRead.
    curl().easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl().easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(mime.size()));
    curl().easy_setopt(easy, CURLOPT_READFUNCTION, onRead);
    curl().easy_setopt(easy, CURLOPT_READDATA, &transfer);
    // Verbose output is what feeds onDebug its reply lines and activity.
    curl().easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    curl().easy_setopt(easy, CURLOPT_DEBUGFUNCTION, onDebug);
    curl().easy_setopt(easy, CURLOPT_DEBUGDATA, &transfer);
    curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    // libcurl writes its own error text into this buffer, and detail below prefers it.
    curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);

    if (curl().multi_add_handle(handles.multi, easy) != CURLM_OK)
        throw fail(Kind::Connection, "The mail could not be started");
    // From here on, the destructor must detach the easy handle.
    handles.added = true;
    CURLM* multi = handles.multi;
    // A stop request wakes multi_poll at once, so the loop sees it without waiting out the poll.
    StopCallback wake(stop, [multi] { curl().multi_wakeup(multi); });

    // The stall timer starts once the connection stands; until then the connect timeout rules.
    const auto started = Clock::now();
    bool connected = false;
    int running = 1;
    while (true) {
        // multi_perform drives the conversation without blocking. running drops to 0 once the
        // transfer has ended, in success or failure.
        if (curl().multi_perform(multi, &running) != CURLM_OK)
            throw fail(Kind::Connection, "Sending the mail failed");
        if (!running) {
            // Marked finished so that the teardown does not cut sockets of a conversation libcurl
            // has already closed.
            handles.finished = true;
            break;
        }
        if (stop.stopRequested())
            throw fail(Kind::Aborted, "Sending the mail was cancelled");
        if (!connected) {
            curl_off_t connectTime = 0;
            // CONNECT_TIME_T stays 0 until the connection stands. The stall timer then starts from
            // this moment.
            if (curl().easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK && connectTime > 0) {
                connected = true;
                transfer.lastActivity = Clock::now();
            } else if (Clock::now() - started >= m_server.connectTimeout) {
                // Still unconnected after connectTimeout, the send fails as Timeout, and the
                // teardown cuts the half-open socket.
                throw fail(Kind::Timeout,
                           "No connection within " + std::to_string(m_server.connectTimeout.count()) + " ms");
            }
        }
        int wait = 1000;
        if (connected) {
            const auto idle = Clock::now() - transfer.lastActivity;
            if (idle >= m_server.stallTimeout)
                throw fail(Kind::Timeout,
                           "The mail relay did not answer for " + std::to_string(m_server.stallTimeout.count())
                               + " ms");
            // Sleeps until the stall limit could be reached, but at most a second: with a 30000 ms
            // limit and 29500 ms idle, wait is 501 ms.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_server.stallTimeout - idle);
            wait = int(std::clamp<long long>(left.count() + 1, 1, 1000));
        } else {
            wait = 50; // short, so the stall timer starts close to the moment of connection
        }
        // Returns on socket activity, on libcurl's own timers, after wait, or on a wakeup from the
        // stop callback.
        curl().multi_poll(multi, nullptr, 0, wait, nullptr);
    }

    CURLcode result = CURLE_OK;
    int queued = 0;
    // The finished transfer's result is read from the multi handle's queued messages.
    while (CURLMsg* done = curl().multi_info_read(multi, &queued)) {
        if (done->msg == CURLMSG_DONE && done->easy_handle == easy)
            result = done->data.result;
    }
    // Uses libcurl's error buffer when it holds text, otherwise the generic text for the result
    // code.
    const std::string detail = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl().easy_strerror(result));
    switch (result) {
    case CURLE_OK:
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        throw fail(Kind::HostNotFound, "Host not found");
    case CURLE_COULDNT_CONNECT: {
        long osErrno = 0;
        // The system's error number, when libcurl kept one, explains why the connection failed.
        curl().easy_getinfo(easy, CURLINFO_OS_ERRNO, &osErrno);
        throw fail(Kind::Connection,
                   osErrno ? "Connection failed: " + std::string(std::strerror(int(osErrno))) : "Connection failed");
    }
    // libcurl's backstop fired. Whether the connection had stood decides which limit the message
    // names.
    case CURLE_OPERATION_TIMEDOUT:
        if (connected)
            throw fail(Kind::Timeout,
                       "The mail relay did not answer for " + std::to_string(m_server.stallTimeout.count()) + " ms");
        throw fail(Kind::Timeout, "No connection within " + std::to_string(m_server.connectTimeout.count()) + " ms");
    case CURLE_USE_SSL_FAILED:
        throw fail(Kind::Security, "The mail relay does not offer STARTTLS");
    case CURLE_PEER_FAILED_VERIFICATION:
        throw fail(Kind::Security, "The mail relay's certificate could not be verified: " + detail);
    case CURLE_SSL_CACERT_BADFILE:
        throw fail(Kind::Security, "The file of trusted certificates could not be read");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        throw fail(Kind::Security, "The secure connection to the mail relay failed: " + detail);
    default:
        // Any other failure after a 4xx or 5xx reply is reported as a refusal in the relay's own
        // words.
        if (!transfer.lastRefusal.empty())
            throw fail(Kind::Refused, "The mail relay refused the mail: " + transfer.lastRefusal);
        throw fail(Kind::Connection, "Sending the mail failed: " + detail);
    }

    const auto end = std::chrono::system_clock::now();
    SendReport report;
    report.messageId = messageId;
    // A time that was never recorded falls back to the end of sending.
    report.connectionOpened = transfer.greeted.value_or(end);
    report.messageSendingStart = transfer.dataStarted.value_or(end);
    report.messageSendingEnd = end;
    return report;
}

} // namespace ks
