/*
 * Checks for pngquant through ToolService; the process-wide instance, made on first use, searches
 * the two fixed folders below and raises the pngquant hint when absent.
 */
#include "pkg_local_services/services/png_optimize_service.h"

namespace ks
{

PngOptimizeService& PngOptimizeService::instance()
{
    static PngOptimizeService singleton;
    return singleton;
}

PngOptimizeService::PngOptimizeService(std::vector<std::string> folders)
    : ToolService(
        "pngquant", std::move(folders), "Use 'brew install pngquant' to install PNG image optimizing utility.")
{ }

std::vector<std::string> PngOptimizeService::defaultFolders()
{
    return {"/usr/local/bin", "/opt/homebrew/bin"};
}

} // namespace ks
