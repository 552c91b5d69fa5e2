/*
 * Binds the exiftool check to the shared tool lookup, with Homebrew's two install folders as
 * defaults.
 */
#include "pkg_local_services/services/exif_service.h"

namespace ks
{

ExifService& ExifService::instance()
{
    static ExifService singleton;
    return singleton;
}

ExifService::ExifService(std::vector<std::string> folders)
    : ToolService(
        "exiftool", std::move(folders), "https://exiftool.org\nUse 'brew install exiftool' to install Exiftool.")
{ }

std::vector<std::string> ExifService::defaultFolders()
{
    return {"/usr/local/bin", "/opt/homebrew/bin"};
}

} // namespace ks
