#pragma once

#include "pkg_local_services/services/tool_service.h"

namespace ks
{

// LibreOffice's soffice, which reads and converts spreadsheets.
class SpreadsheetService : public ToolService
{
public:
    // The process's own service, made on first use.
    static SpreadsheetService& instance();

    explicit SpreadsheetService(std::vector<std::string> folders = defaultFolders());
    static std::vector<std::string> defaultFolders();
};

} // namespace ks
