#include "pkg_tessel_api/api/vertx_request.h"

#include "pkg_tessel_api/api/error_result_exception.h"
#include "pkg_tessel_api/api/tessel_transport.h"
#include "pkg_tessel_api/interfaces/i_configuration.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"

#include "pkg_core/exceptions/type_error.h"

#include "ks_platform/encoding.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/uri.h"

namespace ks
{
void vertxRequest(
    const std::string& address, const Parameters& parameters, Result& result, bool rest, std::stop_token stop)
{
    const auto configuration = ServiceLocator::instance().get<IConfiguration>();
    if (!rest)
        throw Exception("The socket transport is not available: the operation " + address
                        + " can only be sent over REST.");

    // The session id is one path segment, whatever it holds.
    const auto userModel = ServiceLocator::instance().get<KSApiUserModel>();
    const std::string url
        = Uri::parse(configuration->restUrl() + "/rest/" + encodePathSegment(userModel->sessionId())).toString();

    const std::string data = "base64:" + base64Encode(parameters.json().toString());
    std::string body = "address=";
    body.append(encodeFormComponent(address)).append("&data=").append(encodeFormComponent(data));
    const HttpResponse response = TesselTransport::send(
        {"POST", url, {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}}, std::move(body)},
        std::move(stop));

    // The HTTP status is not looked at: the reply's "status" decides.
    const JsonObject reply = JsonObject::fromJsonString(response.text());
    if (!reply.json().is_object())
        throw TypeError("The reply of " + address + " is not a JSON object.");
    const JsonObject::Json status = reply["status"];
    if (!status.is_string() || status.get<std::string>() != "ok")
        throw ErrorResultException(ErrorResult::fromJson(reply));
    const JsonObject::Json values = reply["result"];
    if (!values.is_object())
        throw TypeError("The reply of " + address + " holds no object under \"result\".");
    for (const auto& [key, value] : values.items())
        result.json().set(key, value);
}

} // namespace ks
