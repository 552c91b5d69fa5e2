/*
 * Points the ToolService presence check at fc-query; the process-wide instance, made on first use,
 * looks only in the two fixed folders below.
 */
#include "pkg_local_services/services/font_info_service.h"

namespace ks
{

FontInfoService& FontInfoService::instance()
{
    static FontInfoService singleton;
    return singleton;
}

FontInfoService::FontInfoService(std::vector<std::string> folders)
    : ToolService("fc-query", std::move(folders), "Use 'brew install fontconfig' to install font query utility.")
{ }

std::vector<std::string> FontInfoService::defaultFolders()
{
    return {"/usr/local/bin", "/opt/homebrew/bin"};
}

} // namespace ks
