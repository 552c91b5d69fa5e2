#pragma once

#include "pkg_local_services/services/tool_service.h"

namespace ks
{

// rembg, which removes the background of an image.
class RemoveBackgroundService : public ToolService
{
public:
    // The process's own service, made on first use.
    static RemoveBackgroundService& instance();

    explicit RemoveBackgroundService(std::vector<std::string> folders = defaultFolders());
    static std::vector<std::string> defaultFolders();
};

} // namespace ks
