#pragma once

#include "pkg_local_services/services/tool_service.h"

namespace ks
{

// pngquant, which makes PNG images smaller.
class PngOptimizeService : public ToolService
{
public:
    // The process's own service, made on first use.
    static PngOptimizeService& instance();

    explicit PngOptimizeService(std::vector<std::string> folders = defaultFolders());
    static std::vector<std::string> defaultFolders();
};

} // namespace ks
