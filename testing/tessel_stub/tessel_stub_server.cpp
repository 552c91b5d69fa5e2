/*
 * Serves a TesselFixture over a stub HTTP server. One handler, registered in the constructor,
 * routes each request by method and target to the fixture's REST, version, login or password-reset
 * answer, or else to a 404. The delay is kept in a shared atomic that the handler captures, so
 * setDelay changes the wait of every later reply while the server keeps running. calls() later
 * rebuilds the persister operations from the server's request log, using the same session and
 * form-field parsing as the handler.
 */
#include "tessel_stub/tessel_stub_server.h"

#include "ks_testing/stub_http_server.h"

#include "ks_platform/encoding.h"

namespace ks::testing
{
namespace
{

constexpr std::string_view kRestPrefix = "/rest/";
constexpr std::string_view kLoginPrefix = "/authentication/login/";
constexpr std::string_view kResetPrefix = "/authentication/reset/";

// Returns the first form field with that name. An absent field gives an empty string, so the
// fixture gets "" rather than a missing value.
std::string field(const StubRequest& request, const std::string& name)
{
    for (const auto& [key, value] : request.formFields())
        if (key == name)
            return value;
    return {};
}

// A login path segment: percent-decoded, base64-decoded, then URI-component-decoded.
std::optional<std::string> loginSegment(std::string_view segment)
{
    const auto unescaped = decodePercent(segment);
    // The three stages undo the client's encoding in reverse order. A failure at any stage gives
    // nullopt, which the handler answers with a refusal.
    const auto decoded = unescaped ? base64Decode(*unescaped) : std::nullopt;
    return decoded ? decodePercent(*decoded) : std::nullopt;
}

// The session id of a target "/rest/<session id>": its one path segment, percent-decoded.
std::string restSession(std::string_view target)
{
    // Precondition: the target starts with kRestPrefix, which both callers check first.
    std::string_view segment = target.substr(kRestPrefix.size());
    // Drops any query string, so "/rest/s-1?x=1" gives "s-1".
    segment = segment.substr(0, segment.find('?'));
    // A segment that fails percent-decoding is used as it stands rather than refused.
    return decodePercent(segment).value_or(std::string(segment));
}

TesselFixture::Json decodeData(const std::string& data)
{
    constexpr std::string_view prefix = "base64:";
    // Only data starting with "base64:" is decoded. Any other prefix, undecodable base64 or
    // invalid JSON gives null.
    if (data.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    const auto decoded = base64Decode(std::string_view(data).substr(prefix.size()));
    if (!decoded)
        return nullptr;
    // Parsing with exceptions off returns a discarded value instead of throwing, and the next line
    // maps that to null.
    TesselFixture::Json parsed = TesselFixture::Json::parse(*decoded, nullptr, false);
    return parsed.is_discarded() ? TesselFixture::Json() : parsed;
}

} // namespace

TesselStubServer::TesselStubServer(std::shared_ptr<TesselFixture> fixture,
                                   std::chrono::milliseconds delay,
                                   std::uint16_t port)
    : m_fixture(std::move(fixture))
    , m_delay(std::make_shared<std::atomic<std::chrono::milliseconds::rep>>(delay.count()))
    , m_server(std::make_unique<StubHttpServer>(port))
{
    // The handler captures shared_ptr copies of the fixture and the delay rather than this, so it
    // keeps them alive for as long as the server holds the handler.
    m_server->setHandler([fixture = m_fixture, delay = m_delay](const StubRequest& request) {
        StubReply reply;
        std::string_view target = request.target;
        if (request.method == "POST" && target.starts_with(kRestPrefix)) {
            const TesselFixture::Answer answer
                = fixture->answerRest(restSession(target), field(request, "address"), field(request, "data"));
            // A close answer makes the server drop the connection, which the client sees as a
            // transport error. Any other answer sends its body as JSON.
            reply = answer.isClose() ? StubReply::close() : StubReply::json(*answer.body);
        } else if (request.method == "GET" && target == "/api/version") {
            reply = StubReply::text(fixture->apiVersion(), "text/plain; charset=utf-8");
        } else if (request.method == "GET" && target.starts_with(kLoginPrefix)) {
            const std::string_view rest = target.substr(kLoginPrefix.size());
            const auto slash = rest.find('/');
            const auto user = loginSegment(rest.substr(0, slash));
            // A target with no slash has no password, so a user alone is refused.
            const auto password = slash == std::string_view::npos ? std::nullopt : loginSegment(rest.substr(slash + 1));
            reply = StubReply::json(user && password ? fixture->login(*user, *password)
                                                     : TesselFixture::refused("Invalid user or password"));
        } else if (request.method == "POST" && target.starts_with(kResetPrefix)) {
            // "<user>/<e-mail address>/<locale>": the first two encoded as at the login.
            const std::string_view rest = target.substr(kResetPrefix.size());
            const auto first = rest.find('/');
            // Needs at least two slashes. For "u/e/nl_NL", first is 1 and second is 3, so the
            // e-mail is substr(2, 1), which is "e". The locale is never read.
            const auto second = first == std::string_view::npos ? first : rest.find('/', first + 1);
            const auto user = loginSegment(rest.substr(0, first));
            const auto email = second == std::string_view::npos
                ? std::nullopt
                : loginSegment(rest.substr(first + 1, second - first - 1));
            reply = StubReply::json(user && email ? fixture->resetPassword(*user, *email)
                                                  : TesselFixture::refused("Invalid user or e-mail address"));
        } else {
            reply = StubReply::text("Not found", "text/plain; charset=utf-8", 404);
        }
        // Every reply, including a 404, gets the delay as it stands when the request is handled.
        reply.delay = std::chrono::milliseconds(delay->load());
        return reply;
    });
}

TesselStubServer::~TesselStubServer() = default;

void TesselStubServer::setDelay(std::chrono::milliseconds delay)
{
    m_delay->store(delay.count());
}

std::uint16_t TesselStubServer::port() const
{
    return m_server->port();
}

std::string TesselStubServer::url() const
{
    return m_server->url();
}

std::vector<TesselStubCall> TesselStubServer::calls() const
{
    std::vector<TesselStubCall> calls;
    for (const StubRequest& request : m_server->requests()) {
        // Only POST /rest/ requests count as calls. Logins, version requests and 404s show up only
        // in requestCount.
        if (request.method != "POST" || !std::string_view(request.target).starts_with(kRestPrefix))
            continue;
        calls.push_back({restSession(request.target), field(request, "address"), decodeData(field(request, "data"))});
    }
    return calls;
}

std::size_t TesselStubServer::requestCount() const
{
    return m_server->requests().size();
}

} // namespace ks::testing
