#pragma once

#include "pkg_local_services/services/file_render_service.h"

namespace ks
{

// Renders previews of documents and images with mutool or convert.
class FileToPreviewService : public FileRenderService
{
public:
    // The process's own service, made on first use.
    static FileToPreviewService& instance();

    explicit FileToPreviewService(std::vector<std::string> folders = defaultFolders(), ProcessRunner run = runProcess);
};

} // namespace ks
