#pragma once

#include "pkg_core/interfaces/i_application.h"

namespace ks
{

// The frame's IApplication: cookies are the user's preferences. An application that logs users
// in subclasses it and overrides doAuthenticate.
class ApplicationImpl : public IApplication
{
public:
    // The preference text stored under `key`, "" when there is none.
    std::string getCookie(const std::string& key) override;
    // Stores the text under `key` in the preferences; a failing store is raised.
    void setCookie(const std::string& key, const std::string& value) override;
    // Fails with a NotImplementedException without a message.
    void doAuthenticate(const std::string& customerId,
                        const std::string& customerName,
                        const std::string& sessionId,
                        const std::string& userId,
                        const std::string& userName) override;
};

} // namespace ks
