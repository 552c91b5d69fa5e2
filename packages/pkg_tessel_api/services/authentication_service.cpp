/*
 * Builds the login and password-reset URLs by appending path segments to a REST address, and sends
 * them through TesselTransport, returning whatever reply comes back. The forms without an address
 * fetch it from the locator's IConfiguration and delegate to the forms that take one. User,
 * password and e-mail pass through encodeSegment; the locale is appended without encoding.
 */
#include "pkg_tessel_api/services/authentication_service.h"

#include "pkg_tessel_api/api/tessel_transport.h"
#include "pkg_tessel_api/interfaces/i_configuration.h"

#include "ks_platform/encoding.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/uri.h"

namespace ks
{
namespace
{

std::string configuredRestUrl()
{
    return ServiceLocator::instance().get<IConfiguration>()->restUrl();
}

} // namespace

// Example: "a b" becomes "a%20b", and its base64 is "YSUyMGI=". An empty text gives an empty
// segment, which leaves two slashes in a row in the path.
std::string AuthenticationService::encodeSegment(const std::string& text)
{
    // The URI-component form never holds "?", so its base64 never holds "/".
    return base64Encode(encodeUriComponent(text));
}

HttpResponse AuthenticationService::doLogin(const std::string& user, const std::string& password, StopToken stop)
{
    return doLogin(configuredRestUrl(), user, password, std::move(stop));
}

HttpResponse AuthenticationService::doLogin(const std::string& restUrl,
                                            const std::string& user,
                                            const std::string& password,
                                            StopToken stop)
{
    std::string url = restUrl;
    // No separator is trimmed: a restUrl ending in "/" produces "//authentication/login/...".
    url.append("/authentication/login/").append(encodeSegment(user)).append("/").append(encodeSegment(password));
    return TesselTransport::send({"GET", Uri::parse(url).toString(), {}, {}}, std::move(stop));
}

HttpResponse AuthenticationService::doResetPassword(const std::string& user,
                                                    const std::string& email,
                                                    const std::string& locale,
                                                    StopToken stop)
{
    return doResetPassword(configuredRestUrl(), user, email, locale, std::move(stop));
}

HttpResponse AuthenticationService::doResetPassword(const std::string& restUrl,
                                                    const std::string& user,
                                                    const std::string& email,
                                                    const std::string& locale,
                                                    StopToken stop)
{
    // Unlike the user and the e-mail, the locale is not encoded, so it must already be a valid
    // path segment.
    std::string url = restUrl;
    url.append("/authentication/reset/")
        .append(encodeSegment(user))
        .append("/")
        .append(encodeSegment(email))
        .append("/")
        .append(locale);
    // Sent at most once: a second one would send the user a second mail.
    return TesselTransport::send({"POST", Uri::parse(url).toString(), {}, {}, /*atMostOnce=*/true}, std::move(stop));
}

} // namespace ks
