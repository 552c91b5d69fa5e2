/*
 * Checks for Poppler's pdftotext through ToolService; the process-wide instance is made on first
 * use and searches the two fixed folders below.
 */
#include "pkg_local_services/services/pdf_to_text_service.h"

namespace ks
{

PdfToTextService& PdfToTextService::instance()
{
    static PdfToTextService singleton;
    return singleton;
}

PdfToTextService::PdfToTextService(std::vector<std::string> folders)
    : ToolService("pdftotext", std::move(folders), "Use 'brew install poppler' to install Poppler PDF utilities.")
{ }

std::vector<std::string> PdfToTextService::defaultFolders()
{
    return {"/usr/local/bin", "/opt/homebrew/bin"};
}

} // namespace ks
