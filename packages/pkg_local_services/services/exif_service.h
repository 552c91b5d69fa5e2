#pragma once

#include "pkg_local_services/services/tool_service.h"

namespace ks
{

// exiftool, which reads and writes image metadata.
class ExifService : public ToolService
{
public:
    // The process's own service, made on first use.
    static ExifService& instance();

    explicit ExifService(std::vector<std::string> folders = defaultFolders());
    static std::vector<std::string> defaultFolders();
};

} // namespace ks
