#pragma once

#include "pkg_local_services/services/file_render_service.h"

namespace ks
{

// Renders thumbnails of documents and images with mutool or convert.
class FileToThumbnailService : public FileRenderService
{
public:
    // The process's own service, made on first use.
    static FileToThumbnailService& instance();

    explicit FileToThumbnailService(std::vector<std::string> folders = defaultFolders(),
                                    ProcessRunner run = runProcess);
};

} // namespace ks
