#pragma once

#include "pkg_local_services/services/tool_service.h"

namespace ks
{

// ImageMagick's convert, which renders PDF pages as JPEG images.
class PdfToJpgService : public ToolService
{
public:
    // The process's own service, made on first use.
    static PdfToJpgService& instance();

    explicit PdfToJpgService(std::vector<std::string> folders = defaultFolders());
    static std::vector<std::string> defaultFolders();
};

} // namespace ks
