#pragma once

#include "pkg_simple_runner/application/application_impl.h"

namespace korvel
{

// The application object: cookies as the frame keeps them, and the login that fills the session's
// user model.
class MyApplicationImpl : public ks::ApplicationImpl
{
public:
    // Sets on the KSUserModel of the service locator, in this order: the session id, user id, user
    // name, customer id, customer name (which switches the window to the customer's theme), and the
    // customer id and name again as the real customer. Each setter tells the model's listeners at
    // once.
    void doAuthenticate(const std::string& customerId,
                        const std::string& customerName,
                        const std::string& sessionId,
                        const std::string& userId,
                        const std::string& userName) override;
};

} // namespace korvel
