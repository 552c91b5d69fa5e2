#include "pkg_tessel_api/api/vertx_request.h"

#include "pkg_tessel_api/api/error_result_exception.h"
#include "pkg_tessel_api/api/tessel_transport.h"
#include "pkg_tessel_api/api/unreadable_reply_exception.h"
#include "pkg_tessel_api/interfaces/i_configuration.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"

#include "ks_platform/encoding.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/uri.h"

namespace ks
{
namespace
{

// The request address of a session. A thread sends one request after another to the same address,
// so it is worked out (and its base checked as a URI) only when the base or the session changes.
const std::string& sessionUrl(const std::string& restUrl, const std::string& sessionId)
{
    struct Cache
    {
        std::string restUrl;
        std::string sessionId;
        std::string url;
    };
    thread_local Cache cache;
    if (cache.url.empty() || cache.restUrl != restUrl || cache.sessionId != sessionId) {
        // The session id is one path segment, whatever it holds.
        std::string url = Uri::parse(restUrl + "/rest/" + encodePathSegment(sessionId)).toString();
        cache = {restUrl, sessionId, std::move(url)};
    }
    return cache.url;
}

// "127.0.0.1:8080" of an http(s) address, with the scheme's port where it names none.
std::string hostAndPort(const std::string& url)
{
    const Uri uri = Uri::parse(url);
    const std::string host = uri.host().find(':') == std::string::npos ? uri.host() : "[" + uri.host() + "]";
    return host + ":" + std::to_string(uri.port().value_or(uri.scheme() == "https" ? 443 : 80));
}

} // namespace

void vertxRequest(std::string_view address, const Parameters& parameters, Result& result, bool rest, StopToken stop)
{
    ServiceLocator& locator = ServiceLocator::instance();
    const auto configuration = locator.get<IConfiguration>();
    if (!rest)
        throw Exception("The socket transport is not available: the operation " + std::string(address)
                        + " can only be sent over REST.");
    const auto userModel = locator.get<KSApiUserModel>();
    const std::string& url = sessionUrl(configuration->restUrl(), userModel->sessionId());

    const std::string data = "base64:" + base64Encode(parameters.json().toString());
    std::string body = "address=";
    body.append(encodeFormComponent(address)).append("&data=").append(encodeFormComponent(data));
    const HttpResponse response = TesselTransport::send(
        {"POST", url, {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}}, std::move(body)},
        std::move(stop));

    // The reply's "status" decides, whatever the HTTP status. But a reply of an error status that
    // holds no answer (a front's error page) is named by that status and the host, never by its
    // body, which may echo the request and with it the session id.
    try {
        std::string text;
        try {
            text = response.text();
        } catch (const FormatException& error) {
            throw UnreadableReplyException("The reply of " + std::string(address)
                                           + " could not be read: " + error.message());
        }
        decodeVertxReply(address, text, result);
    } catch (const UnreadableReplyException&) {
        if (response.isSuccess())
            throw;
        throw UnreadableReplyException("The reply of " + std::string(address) + " could not be read: HTTP "
                                       + response.statusText() + " from " + hostAndPort(url) + ".");
    }
}

void decodeVertxReply(std::string_view address, const std::string& text, Result& result)
{
    // A reply that holds no answer at all is no refusal either: the call fails as if none had
    // come, so that nobody takes it for what the back-end said.
    const auto unreadable = [&](const char* why) {
        return UnreadableReplyException("The reply of " + std::string(address) + " could not be read: " + why);
    };
    if (text.empty())
        throw unreadable("it is empty.");
    std::optional<JsonTextRefused::Reason> refused;
    std::optional<JsonObject> parsed = JsonObject::tryFromJsonString(text, &refused);
    if (!parsed)
        throw unreadable(refused == JsonTextRefused::Reason::nestedTooDeep ? "it is nested too deep."
                                                                           : "it is no JSON.");
    JsonObject& reply = *parsed;
    const JsonObject::Json& json = reply.json();
    if (!json.is_object())
        throw unreadable("it is not a JSON object.");
    const auto status = json.find("status");
    if (status == json.end() || !status->is_string() || status->get_ref<const std::string&>() != "ok")
        throw ErrorResultException(ErrorResult::fromJson(reply));
    // The reply is dropped here: its result moves into `result` instead of being copied.
    JsonObject::Json values = reply.remove("result");
    if (!values.is_object())
        throw unreadable("it holds no object under \"result\".");
    if (result.json().isEmpty()) {
        result.json() = JsonObject::fromMap(std::move(values));
        return;
    }
    for (auto it = values.begin(); it != values.end(); ++it)
        result.json().set(it.key(), std::move(it.value()));
}

} // namespace ks
