/*
 * Checks for ImageMagick's identify through ToolService; the process-wide instance, made on first
 * use, searches only the two fixed folders below.
 */
#include "pkg_local_services/services/image_info_service.h"

namespace ks
{

ImageInfoService& ImageInfoService::instance()
{
    static ImageInfoService singleton;
    return singleton;
}

ImageInfoService::ImageInfoService(std::vector<std::string> folders)
    : ToolService("identify", std::move(folders), "Use 'brew install imagemagick' to install ImageMagick.")
{ }

std::vector<std::string> ImageInfoService::defaultFolders()
{
    return {"/usr/local/bin", "/opt/homebrew/bin"};
}

} // namespace ks
