#pragma once

#include "pkg_local_services/services/tool_service.h"

namespace ks
{

// fc-query, which describes font files.
class FontInfoService : public ToolService
{
public:
    // The process's own service, made on first use.
    static FontInfoService& instance();

    explicit FontInfoService(std::vector<std::string> folders = defaultFolders());
    static std::vector<std::string> defaultFolders();
};

} // namespace ks
