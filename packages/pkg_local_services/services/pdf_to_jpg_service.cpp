/*
 * Checks for ImageMagick's convert through ToolService; its hint is the same text as the identify
 * service's, which the tests expect to be listed only once.
 */
#include "pkg_local_services/services/pdf_to_jpg_service.h"

namespace ks
{

PdfToJpgService& PdfToJpgService::instance()
{
    static PdfToJpgService singleton;
    return singleton;
}

PdfToJpgService::PdfToJpgService(std::vector<std::string> folders)
    : ToolService("convert", std::move(folders), "Use 'brew install imagemagick' to install ImageMagick.")
{ }

std::vector<std::string> PdfToJpgService::defaultFolders()
{
    return {"/usr/local/bin", "/opt/homebrew/bin"};
}

} // namespace ks
