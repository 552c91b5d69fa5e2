/*
 * Resolves a command name to a file path by walking PATH-style folders in order and checking each
 * candidate with stat and access.
 */
#include "ks_platform/executable_lookup.h"

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace ks
{

std::vector<std::string> splitSearchPath(std::string_view path)
{
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = path.find(':', start);
        // Empty pieces are kept: "a::b", a leading or trailing colon, or an empty text give empty
        // folders, which findExecutable then skips.
        folders.emplace_back(path.substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos)
            return folders;
        start = colon + 1;
    }
}

std::vector<std::string> processSearchPath()
{
    const char* path = std::getenv("PATH");
    return path ? splitSearchPath(path) : std::vector<std::string>{};
}

std::optional<std::string> findExecutable(std::string_view name, const std::vector<std::string>& folders)
{
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
        return std::nullopt;
    for (const auto& folder : folders) {
        if (folder.empty() || folder.front() != '/')
            continue;
        std::string candidate = folder;
        // A folder with a trailing "/" gets no second one.
        if (candidate.back() != '/')
            candidate += '/';
        candidate += name;
        struct stat info
        { };
        // stat follows symbolic links, so a link to an executable regular file counts; access
        // checks execute permission for the real user.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

} // namespace ks
