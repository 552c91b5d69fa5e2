#include "pkg_local_services/services/brew_service.h"

#include "ks_platform/executable_lookup.h"
#include "ks_platform/string_util.h"
#include "pkg_local_services/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/services/command_echo.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace ks
{

BrewService& BrewService::instance()
{
    static BrewService singleton;
    return singleton;
}

BrewService::BrewService(std::vector<std::string> folders, ProcessRunner run, std::ostream* out)
    : m_folders(std::move(folders))
    , m_run(std::move(run))
    , m_out(out ? out : &std::cout)
{ }

std::vector<std::string> BrewService::defaultFolders()
{
    // Only here, unlike the other tools: a brew elsewhere (an Apple-silicon Mac's /opt/homebrew/bin)
    // is not the one this program asks, so such a start never runs "brew outdated" (which may
    // first update brew over the network) on the user-interface thread before the window shows.
    return {"/usr/local/bin"};
}

bool BrewService::isPresent()
{
    if (m_present)
        return *m_present;
    m_path = findExecutable("brew", m_folders).value_or("");
    if (m_path.empty()) {
        m_present = false;
        return false;
    }
    std::error_code ignored;
    m_present = std::filesystem::is_regular_file(m_path, ignored);
    if (!*m_present)
        throw LocalServiceNotPresentException("https://brew.sh\nUse the instructions to install.");
    return true;
}

bool BrewService::hasOutdatedFormulae()
{
    const std::vector<std::string> arguments{"outdated"};
    echoCommand(*m_out, m_path, arguments);
    const ProcessResult result = m_run(m_path, arguments, outdatedTimeout);
    if (result.timedOut)
        return false;
    const auto lines = splitLines(result.standardOutput);
    return std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return !line.empty(); }) > 1;
}

} // namespace ks
