#pragma once

#include "pkg_local_services/interfaces/abstract_service.h"

#include <optional>
#include <string>
#include <vector>

namespace ks
{

// The common presence check of a tool looked up in a fixed list of folders: a tool that is not
// found raises its install hint and is looked for again next time; a found tool's answer (whether
// its file still exists) is kept for the life of the service.
class ToolService : public AbstractService
{
public:
    bool isPresent() override;

    // The path found by the last look-up; empty before it or when the tool was not found.
    const std::string& path() const { return m_path; }
    const std::vector<std::string>& folders() const { return m_folders; }

protected:
    ToolService(std::string tool, std::vector<std::string> folders, std::string hint);

private:
    std::string m_tool;
    std::vector<std::string> m_folders;
    std::string m_hint;
    std::optional<bool> m_present;
    std::string m_path;
};

} // namespace ks
