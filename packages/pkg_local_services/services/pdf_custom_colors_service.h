#pragma once

#include "pkg_local_services/services/tool_service.h"

namespace ks
{

// Poppler's pdftops, which lists the spot colours of a PDF.
class PdfCustomColorsService : public ToolService
{
public:
    // The process's own service, made on first use.
    static PdfCustomColorsService& instance();

    explicit PdfCustomColorsService(std::vector<std::string> folders = defaultFolders());
    static std::vector<std::string> defaultFolders();
};

} // namespace ks
