#pragma once

#include "ks_platform/process.h"
#include "pkg_local_services/interfaces/i_cpu_architecture_probe.h"
#include "pkg_local_services/services/tool_service.h"

#include <chrono>
#include <iosfwd>

namespace ks
{

// The processor of the machine, from "uname -m". A recognised answer is kept for the life of the
// service; an unknown one makes the next call ask again.
class CpuArchitectureService : public ToolService, public ICpuArchitectureProbe
{
public:
    // How long uname may take; a slower one counts as no answer.
    static constexpr std::chrono::milliseconds commandTimeout{5000};

    // The process's own service, made on first use.
    static CpuArchitectureService& instance();

    // out and err receive the command echo and the unhandled-architecture line (standard output and
    // standard error when null).
    explicit CpuArchitectureService(std::vector<std::string> folders = defaultFolders(),
                                    ProcessRunner run = runProcess,
                                    std::ostream* out = nullptr,
                                    std::ostream* err = nullptr);
    // The usual folders, then /usr/bin and /bin, where stock systems keep uname.
    static std::vector<std::string> defaultFolders();

    bool isPresent() override { return ToolService::isPresent(); }
    // Runs uname at the path isPresent found.
    CpuArchitecture getCpuArchitecture() override;

private:
    ProcessRunner m_run;
    std::ostream* m_out;
    std::ostream* m_err;
    CpuArchitecture m_architecture = CpuArchitecture::unknown;
};

} // namespace ks
