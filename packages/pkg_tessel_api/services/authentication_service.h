#pragma once

#include "ks_platform/http_response.h"
#include "ks_platform/stop_token.h"

#include <string>

namespace ks
{

// Login and password reset against the back-end. Each returns the raw reply, whatever its HTTP
// status; a request that gets no reply fails with HttpException. Users and passwords travel as path
// segments: the base64 of their URI-component encoding.
//
// The forms without `restUrl` read it from the IConfiguration of the calling thread; code that
// hands the call to a pool thread reads it first and passes it in.
class AuthenticationService
{
public:
    // GET "<restUrl>/authentication/login/<user>/<password>".
    static HttpResponse doLogin(const std::string& user, const std::string& password, StopToken stop = {});
    static HttpResponse
    doLogin(const std::string& restUrl, const std::string& user, const std::string& password, StopToken stop);

    // POST without a body to "<restUrl>/authentication/reset/<user>/<email>/<locale>"; the locale
    // name ("nl_NL", "en_US") goes as it is.
    static HttpResponse
    doResetPassword(const std::string& user, const std::string& email, const std::string& locale, StopToken stop = {});
    static HttpResponse doResetPassword(const std::string& restUrl,
                                        const std::string& user,
                                        const std::string& email,
                                        const std::string& locale,
                                        StopToken stop);

    // The path segment of a user, a password or an e-mail address.
    static std::string encodeSegment(const std::string& text);
};

} // namespace ks
