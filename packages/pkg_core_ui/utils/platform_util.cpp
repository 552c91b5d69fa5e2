/*
 * Reads the user name from the environment once per thread, and asks Qt for the host name on each
 * call.
 */
#include "pkg_core_ui/utils/platform_util.h"

#include <QString>
#include <QSysInfo>

#include <cstdlib>

namespace ks
{
namespace
{

std::optional<std::string> readUsername()
{
    for (const char* name : {"USER", "USERNAME", "%username%"}) {
        if (const char* value = std::getenv(name))
            return std::string(value);
    }
    return std::nullopt;
}

} // namespace

const std::optional<std::string>& PlatformUtil::username()
{
    // Read on a thread's first call; a variable changed afterwards is not seen on that thread.
    thread_local const std::optional<std::string> username = readUsername();
    return username;
}

std::string PlatformUtil::localHostname()
{
    return QSysInfo::machineHostName().toStdString();
}

} // namespace ks
