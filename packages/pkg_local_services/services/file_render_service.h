#pragma once

#include "ks_platform/process.h"
#include "pkg_local_services/interfaces/abstract_service.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ks
{

// The presence check shared by the preview and thumbnail services: MuPDF's mutool (1.24.0 or
// newer), or else ImageMagick's convert.
class FileRenderService : public AbstractService
{
public:
    // How long "mutool draw -v" may take; a slower one counts as no version text.
    static constexpr std::chrono::milliseconds versionTimeout{5000};

    // The process's own search path, then the usual folders.
    static std::vector<std::string> defaultFolders();

    bool isPresent() override;

    // The paths found by the last look-up; mutool's is empty when it is too old.
    const std::string& mutoolPath() const { return m_mutool; }
    const std::string& convertPath() const { return m_convert; }

protected:
    FileRenderService(std::vector<std::string> folders, ProcessRunner run);

private:
    std::vector<std::string> m_folders;
    ProcessRunner m_run;
    std::optional<bool> m_present;
    std::string m_mutool;
    std::string m_convert;
};

} // namespace ks
