#pragma once

#include <memory>
#include <string>

namespace ks
{

// Where the Tessel back-end is. The service locator holds the process's configuration under this
// type; the back-end client reads the REST address from it.
class IConfiguration
{
public:
    virtual ~IConfiguration() = default;

    // The base address of the REST service.
    virtual std::string restUrl() const = 0;
    // The address of the socket event bus, with the current session id as its query.
    virtual std::string socketUrl() const = 0;
    // The host of restUrl().
    virtual std::string servername() const = 0;

    // A copy holding the same settings, for another thread.
    virtual std::shared_ptr<IConfiguration> clone() const = 0;
};

} // namespace ks
