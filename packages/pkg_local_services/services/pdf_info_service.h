#pragma once

#include "pkg_local_services/services/tool_service.h"

namespace ks
{

// Poppler's pdfinfo, which describes a PDF.
class PdfInfoService : public ToolService
{
public:
    // The process's own service, made on first use.
    static PdfInfoService& instance();

    explicit PdfInfoService(std::vector<std::string> folders = defaultFolders());
    static std::vector<std::string> defaultFolders();
};

} // namespace ks
