/*
 * Finds uname through the shared tool lookup and asks it for the machine's processor, echoing the
 * command first. The runner and the output streams can be injected, so tests can fake the process.
 * isPresent must succeed before getCpuArchitecture is called, because it runs the path that
 * isPresent found.
 */
#include "pkg_local_services/services/cpu_architecture_service.h"

#include "pkg_local_services/services/command_echo.h"

#include <iostream>

namespace ks
{

CpuArchitectureService& CpuArchitectureService::instance()
{
    static CpuArchitectureService singleton;
    return singleton;
}

CpuArchitectureService::CpuArchitectureService(std::vector<std::string> folders,
                                               ProcessRunner run,
                                               std::ostream* out,
                                               std::ostream* err)
    : ToolService("uname", std::move(folders), "Use 'brew install uname' to install.")
    , m_run(std::move(run))
    , m_out(out ? out : &std::cout)
    , m_err(err ? err : &std::cerr)
{ }

std::vector<std::string> CpuArchitectureService::defaultFolders()
{
    return {"/usr/local/bin", "/opt/homebrew/bin", "/usr/bin", "/bin"};
}

CpuArchitecture CpuArchitectureService::getCpuArchitecture()
{
    // A recognised answer is returned without running uname again; unknown asks again.
    if (m_architecture != CpuArchitecture::unknown)
        return m_architecture;
    const std::vector<std::string> arguments{"-m"};
    echoCommand(*m_out, path(), arguments);
    const ProcessResult result = m_run(path(), arguments, commandTimeout);
    // A timeout or a nonzero exit leaves the value unknown and prints nothing.
    if (result.timedOut || result.exitCode != 0)
        return m_architecture;
    const std::string& output = result.standardOutput;
    // Substring matches, so a trailing newline does not matter; "x64-based" also counts as x86_64.
    if (output.find("x86_64") != std::string::npos || output.find("x64-based") != std::string::npos)
        m_architecture = CpuArchitecture::x86_64;
    else if (output.find("arm64") != std::string::npos)
        m_architecture = CpuArchitecture::arm64;
    else
        *m_err << "Unhandled CPU architecture: " << output << std::endl;
    return m_architecture;
}

} // namespace ks
