/*
 * Checks for Poppler's pdfinfo through ToolService; its hint is the same text as the other Poppler
 * services', so a require lists it once.
 */
#include "pkg_local_services/services/pdf_info_service.h"

namespace ks
{

PdfInfoService& PdfInfoService::instance()
{
    static PdfInfoService singleton;
    return singleton;
}

PdfInfoService::PdfInfoService(std::vector<std::string> folders)
    : ToolService("pdfinfo", std::move(folders), "Use 'brew install poppler' to install Poppler PDF utilities.")
{ }

std::vector<std::string> PdfInfoService::defaultFolders()
{
    return {"/usr/local/bin", "/opt/homebrew/bin"};
}

} // namespace ks
