/*
 * Checks for rembg through ToolService, with a process-wide instance made on first use.
 */
#include "pkg_local_services/services/remove_background_service.h"

namespace ks
{

RemoveBackgroundService& RemoveBackgroundService::instance()
{
    static RemoveBackgroundService singleton;
    return singleton;
}

// The hint is three lines joined by newline characters and is shown whole when rembg is not found.
RemoveBackgroundService::RemoveBackgroundService(std::vector<std::string> folders)
    : ToolService("rembg",
                  std::move(folders),
                  "https://github.com/danielgatis/rembg\nUse 'pip install rembg[cli]' to install rembg,\nor 'pip "
                  "install rembg[gpu,cli]' to install rembg with CUDA support.")
{ }

std::vector<std::string> RemoveBackgroundService::defaultFolders()
{
    return {"/usr/local/bin", "/opt/homebrew/bin"};
}

} // namespace ks
