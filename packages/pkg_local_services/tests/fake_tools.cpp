/*
 * Writes small shell scripts into a temporary folder and counts their runs from a log file they
 * all share.
 */
#include "fake_tools.h"

#include <fstream>

namespace fs = std::filesystem;

namespace ks::testing
{

std::string FakeTools::folder(const std::string& name) const
{
    const fs::path path = m_dir.path() / name;
    fs::create_directories(path);
    return path.string();
}

std::string FakeTools::add(const std::string& folderName, const std::string& name, const std::string& body) const
{
    const fs::path path = fs::path(folder(folderName)) / name;
    // The script's second line appends the tool name and its arguments, joined by spaces, to
    // runs.log at the temporary folder's root. An existing file of the same name is overwritten.
    std::ofstream(path) << "#!/bin/sh\n"
                        << "echo \"" << name << " $*\" >> '" << (m_dir.path() / "runs.log").string() << "'\n"
                        << body << '\n';
    // The stream is closed at the end of the previous statement, so the whole script is on disk
    // before it is made executable for its owner.
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
}

int FakeTools::runs(const std::string& name) const
{
    // Before any run, the log does not exist and the count stays 0.
    std::ifstream log(m_dir.path() / "runs.log");
    int count = 0;
    for (std::string line; std::getline(log, line);)
        count += line == name || line.rfind(name + " ", 0) == 0;
    return count;
}

} // namespace ks::testing
