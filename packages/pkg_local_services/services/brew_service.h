#pragma once

#include "ks_platform/process.h"
#include "pkg_local_services/interfaces/abstract_service.h"

#include <chrono>
#include <iosfwd>
#include <optional>

namespace ks
{

// The package manager brew: whether it is installed where this program expects it, and whether
// its installed packages are out of date. A brew that is not there is no failure (no hint).
class BrewService : public AbstractService
{
public:
    // How long "brew outdated" may take; a slower one counts as nothing to report.
    static constexpr std::chrono::milliseconds outdatedTimeout{10000};

    // The process's own service, made on first use.
    static BrewService& instance();

    // out receives the command echo (standard output when null).
    explicit BrewService(std::vector<std::string> folders = defaultFolders(),
                         ProcessRunner run = runProcess,
                         std::ostream* out = nullptr);
    static std::vector<std::string> defaultFolders();

    bool isPresent() override;
    // True when "brew outdated" lists two or more packages. Runs brew at the path isPresent found.
    bool hasOutdatedFormulae();

    const std::string& path() const { return m_path; }

private:
    std::vector<std::string> m_folders;
    ProcessRunner m_run;
    std::ostream* m_out;
    std::optional<bool> m_present;
    std::string m_path;
};

} // namespace ks
