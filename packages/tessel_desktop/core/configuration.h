#pragma once

#include "pkg_tessel_api/interfaces/i_configuration.h"

#include <map>
#include <optional>
#include <string>

namespace ks
{

// The connection settings from the command line: the options "rest" and "socket", each falling
// back to the test back-end when it was not given (or before the command line is stored).
class Configuration : public IConfiguration
{
public:
    Configuration();

    // Stores the values of the command-line options that were given, by name ("rest", "socket").
    void setOptions(std::map<std::string, std::string> options);

    bool useRestForSocket() const { return m_useRestForSocket; }
    void setUseRestForSocket(bool value) { m_useRestForSocket = value; }

    // The "rest" option, else "https://<test host>"; in the URI's normal form. FormatException when
    // the option is not a URI.
    std::string restUrl() const override;
    // The "socket" option, else "wss://<test host>:8182/stomp", with the session id of the
    // registered user model as its query (empty before login).
    std::string socketUrl() const override;
    // The host of restUrl(). FormatException when it has none.
    std::string servername() const override;

    std::shared_ptr<IConfiguration> clone() const override;

    // The defaults of a command line that names no option: the production back-end.
    static std::string productionRestUrl();
    static std::string productionSocketUrl();

private:
    std::optional<std::string> option(const std::string& name) const;

    std::optional<std::map<std::string, std::string>> m_options;
    std::optional<std::string> m_restUrl; // restUrl(), none when the option is no URI
    bool m_useRestForSocket = false;
};

} // namespace ks
