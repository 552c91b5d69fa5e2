#pragma once

#include <optional>
#include <string>

namespace ks
{

class PlatformUtil
{
public:
    // The operating-system user: USER, else USERNAME, else the variable literally named
    // "%username%"; none when all three are unset. Read once per thread.
    static const std::optional<std::string>& username();

    // The machine's local host name, as the operating system names it.
    static std::string localHostname();
};

} // namespace ks
