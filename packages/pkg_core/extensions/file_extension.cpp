/*
 * Path helpers that work on the path's text joined with "/", rebuilding each result from string
 * pieces. resolvedPath cuts the text with split and folds ".." pieces itself. changeExtension
 * takes the name from getName and the folder from parentOf, and getName picks its separator
 * through getPathSeparator. Only deleteSyncIfExists looks at the disk.
 */
#include "pkg_core/extensions/file_extension.h"

#include "pkg_core/exceptions/file_system_exception.h"

#include <algorithm>
#include <vector>

namespace ks
{
namespace
{

namespace fs = std::filesystem;

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(separator, start)) != std::string::npos; start = found + 1)
        pieces.push_back(text.substr(start, found - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

// The path up to its last run of "/" that stands between two other characters; "/" for a file
// directly under the root, "." for a bare name.
std::string parentOf(const std::string& path)
{
    for (std::size_t end = path.size(); end-- > 0;) {
        // Counts only a non-"/" character followed by "/" with something other than "/" after that
        // run, so a trailing "/" is passed over: "a/b/c" gives "a/b", "a/b/" gives "a".
        if (path[end] == '/' || end + 1 >= path.size() || path[end + 1] != '/')
            continue;
        const std::size_t next = path.find_first_not_of('/', end + 1);
        if (next != std::string::npos)
            return path.substr(0, end + 1);
    }
    return path.starts_with('/') ? "/" : ".";
}

} // namespace

fs::path resolvedPath(const fs::path& file)
{
    // A relative path gets the working directory in front, so the result is always absolute.
    const fs::path absolute = file.is_absolute() ? file : fs::current_path() / file;
    // Each piece with whether it is a ".." that had nothing before it and so stays.
    std::vector<std::pair<std::string, bool>> pieces;
    for (std::string& piece : split(absolute.string(), '/')) {
        // The leading "/" and any "//" give empty pieces, which are dropped along with ".".
        if (!piece.empty() && piece != ".")
            pieces.emplace_back(std::move(piece), false);
    }
    // Each pass takes the first unmarked "..": at the front it is marked to stay, otherwise it and
    // the piece before it go. For "/a/b/../../c": a,b,..,..,c becomes a,..,c, then c, so the
    // result is "/c".
    for (;;) {
        const auto dots = std::find_if(pieces.begin(), pieces.end(),
                                       [](const auto& piece) { return piece.first == ".." && !piece.second; });
        if (dots == pieces.end())
            break;
        if (dots == pieces.begin())
            dots->second = true;
        else
            pieces.erase(dots - 1, dots + 1);
    }
    std::string result;
    for (const auto& piece : pieces)
        result += "/" + piece.first;
    // Nothing left means the root.
    return result.empty() ? fs::path("/") : fs::path(result);
}

fs::path withParent(const fs::path& file, const fs::path& folder)
{
    const std::string joined = folder.string() + "/" + file.string();
    std::string result;
    result.reserve(joined.size());
    for (std::size_t i = 0; i < joined.size(); ++i) {
        result += joined[i];
        // Skipping the second "/" of a pair turns "a/" + "b" (joined as "a//b") into "a/b"; a run
        // of three slashes leaves two.
        if (joined[i] == '/' && i + 1 < joined.size() && joined[i + 1] == '/')
            ++i;
    }
    return result;
}

fs::path changeExtension(const fs::path& file, const std::string& extension)
{
    const std::string name = getName(file);
    // Only the name is searched, so dots in folder names do not count. ".bashrc" with "txt" cuts
    // at position 0 and gives ".txt".
    const auto dot = name.rfind('.');
    std::string changed = dot == std::string::npos ? name : name.substr(0, dot);
    if (!extension.starts_with('.'))
        changed += '.';
    changed += extension;
    const std::string parent = parentOf(file.string());
    // A root parent "/" already ends in "/"; a bare name gets the parent "." and comes back as
    // "./name.ext".
    return fs::path(parent.ends_with('/') ? parent + changed : parent + "/" + changed);
}

std::string getName(const fs::path& file)
{
    const std::string path = file.string();
    const char separator = getPathSeparator(file).front();
    const auto last = path.rfind(separator);
    // A path ending in the separator gives an empty name.
    return last == std::string::npos ? path : path.substr(last + 1);
}

std::string getPathSeparator(const fs::path& file)
{
    return file.string().find('\\') != std::string::npos ? "\\" : "/";
}

bool deleteSyncIfExists(const fs::path& file)
{
    std::error_code error;
    // The error code keeps a failed lookup from throwing; a missing path or a folder returns
    // false.
    const fs::file_status status = fs::status(file, error);
    if (!fs::exists(status) || fs::is_directory(status))
        return false;
    // A remove that finds nothing left (false with no error) still returns true.
    if (!fs::remove(file, error) && error)
        throw FileSystemException("Cannot delete file", file.string(), error);
    return true;
}

} // namespace ks
