/*
 * Checks for LibreOffice's soffice through ToolService, with a process-wide instance made on first
 * use.
 */
#include "pkg_local_services/services/spreadsheet_service.h"

namespace ks
{

SpreadsheetService& SpreadsheetService::instance()
{
    static SpreadsheetService singleton;
    return singleton;
}

SpreadsheetService::SpreadsheetService(std::vector<std::string> folders)
    : ToolService("soffice", std::move(folders), "Use 'brew install --cask libreoffice' to install LibreOffice.")
{ }

std::vector<std::string> SpreadsheetService::defaultFolders()
{
    // /usr/bin is listed first, before the two folders that every other fixed-list service here
    // uses.
    return {"/usr/bin", "/usr/local/bin", "/opt/homebrew/bin"};
}

} // namespace ks
