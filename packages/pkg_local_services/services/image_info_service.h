#pragma once

#include "pkg_local_services/services/tool_service.h"

namespace ks
{

// ImageMagick's identify, which describes image files.
class ImageInfoService : public ToolService
{
public:
    // The process's own service, made on first use.
    static ImageInfoService& instance();

    explicit ImageInfoService(std::vector<std::string> folders = defaultFolders());
    static std::vector<std::string> defaultFolders();
};

} // namespace ks
