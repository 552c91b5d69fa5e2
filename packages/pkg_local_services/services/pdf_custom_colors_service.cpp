/*
 * Checks for Poppler's pdftops through ToolService; the process-wide instance is made on first use
 * and looks only in the two fixed folders returned below.
 */
#include "pkg_local_services/services/pdf_custom_colors_service.h"

namespace ks
{

PdfCustomColorsService& PdfCustomColorsService::instance()
{
    static PdfCustomColorsService singleton;
    return singleton;
}

PdfCustomColorsService::PdfCustomColorsService(std::vector<std::string> folders)
    : ToolService("pdftops", std::move(folders), "Use 'brew install poppler' to install Poppler PDF utilities.")
{ }

std::vector<std::string> PdfCustomColorsService::defaultFolders()
{
    return {"/usr/local/bin", "/opt/homebrew/bin"};
}

} // namespace ks
