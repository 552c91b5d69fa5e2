#pragma once

#include "pkg_local_services/services/tool_service.h"

namespace ks
{

// Poppler's pdftotext, which extracts the text of a PDF.
class PdfToTextService : public ToolService
{
public:
    // The process's own service, made on first use.
    static PdfToTextService& instance();

    explicit PdfToTextService(std::vector<std::string> folders = defaultFolders());
    static std::vector<std::string> defaultFolders();
};

} // namespace ks
