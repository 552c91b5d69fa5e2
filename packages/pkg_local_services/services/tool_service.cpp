/*
 * Looks a tool up by name in the given folders and keeps the answer once the tool has been found.
 */
#include "pkg_local_services/services/tool_service.h"

#include "ks_platform/executable_lookup.h"
#include "pkg_local_services/exceptions/local_service_not_present_exception.h"

#include <filesystem>

namespace ks
{

ToolService::ToolService(std::string tool, std::vector<std::string> folders, std::string hint)
    : m_tool(std::move(tool))
    , m_folders(std::move(folders))
    , m_hint(std::move(hint))
{ }

bool ToolService::isPresent()
{
    if (m_present)
        return *m_present;
    // m_path is overwritten on each look-up, so a miss leaves it empty.
    m_path = findExecutable(m_tool, m_folders).value_or("");
    if (m_path.empty())
        throw LocalServiceNotPresentException(m_hint);
    std::error_code ignored;
    // A found path that is not a regular file is cached as false, and the error_code keeps
    // filesystem errors from throwing.
    m_present = std::filesystem::is_regular_file(m_path, ignored);
    return *m_present;
}

} // namespace ks
