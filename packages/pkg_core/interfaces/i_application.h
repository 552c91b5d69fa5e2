#pragma once

#include <string>

namespace ks
{

// The running application, registered in the service locator and provided in the view tree.
// Cookies are user preferences; the store behind them is synchronous, so these calls are too.
class IApplication
{
public:
    virtual ~IApplication() = default;

    // The text stored under `key`, or "" when nothing is stored.
    virtual std::string getCookie(const std::string& key) = 0;
    // Stores `value` under `key`; returns once it is stored.
    virtual void setCookie(const std::string& key, const std::string& value) = 0;
    // Called by the login dialog after a successful login.
    virtual void doAuthenticate(const std::string& customerId,
                                const std::string& customerName,
                                const std::string& sessionId,
                                const std::string& userId,
                                const std::string& userName)
        = 0;
};

} // namespace ks
