#include "pkg_core/filesystem/paths.h"

#include "pkg_core/exceptions/file_system_exception.h"

#include "ks_platform/exception.h"
#include "ks_platform/logger.h"

#include <QCoreApplication>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

namespace ks
{
namespace
{

namespace fs = std::filesystem;

const fs::path& resolveOnce(std::optional<fs::path>& folder, const char* label, const std::function<fs::path()>& find)
{
    if (!folder) {
        folder = find();
        Logger::get("Paths").config(std::string(label) + ": " + folder->string());
    }
    return *folder;
}

bool isFolder(const fs::path& path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

fs::path underHome(const fs::path& home, const std::string& name)
{
    return fs::path(home.string() + "/" + name);
}

#if !defined(__APPLE__)
// The value of one key of the desktop's user-folder settings (user-dirs.dirs), read as the
// freedesktop reference reader does: a line `XDG_<NAME>_DIR="$HOME/<path>"` or `...="/<path>"`,
// backslash escapes inside the quotes, the last such line winning. None when no line gives one.
std::optional<fs::path> userDirsEntry(const fs::path& home, const std::string& name)
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const fs::path settings = configHome && *configHome == '/' ? fs::path(configHome) / "user-dirs.dirs"
                                                               : underHome(home, ".config/user-dirs.dirs");
    std::ifstream in(settings);
    const std::string key = "XDG_" + name + "_DIR";
    std::optional<fs::path> found;
    std::string line;
    while (std::getline(in, line)) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0)
            continue;
        at = line.find_first_not_of(" \t", at + key.size());
        if (at == std::string::npos || line[at] != '=')
            continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line[at] != '"')
            continue;
        ++at;
        bool relative = false;
        if (line.compare(at, 5, "$HOME") == 0) {
            relative = true;
            at += 5;
            if (at < line.size() && line[at] == '/')
                ++at;
        } else if (at >= line.size() || line[at] != '/') {
            continue;
        }
        std::string value;
        for (; at < line.size() && line[at] != '"'; ++at) {
            if (line[at] == '\\' && at + 1 < line.size())
                ++at;
            value += line[at];
        }
        if (relative)
            found = value.empty() ? home : underHome(home, value);
        else
            found = fs::path(value);
    }
    return found;
}
#endif

// The desktop's own folder for `name` ("DOWNLOAD", "DOCUMENTS"), <home>/<fallback> unless the
// user-folder settings move it (Linux and other freedesktop systems).
fs::path desktopFolder(const fs::path& home, const std::string& name, const std::string& fallback)
{
#if !defined(__APPLE__)
    if (auto configured = userDirsEntry(home, name))
        return *configured;
#endif
    return underHome(home, fallback);
}

// Where the link `link` leads, as a whole path: a relative target is taken from the link's folder.
fs::path linkTargetOf(const fs::path& link)
{
    std::error_code ignored;
    const fs::path target = fs::read_symlink(link, ignored);
    return target.is_absolute() ? target : (link.parent_path() / target).lexically_normal();
}

// Fails: `folder` cannot be made, for `reason` (in the message) and `error` (for the window).
[[noreturn]] void cannotBeMade(const fs::path& folder,
                               const std::string& label,
                               std::error_code error,
                               const std::string& reason,
                               std::optional<std::string> linkTarget = std::nullopt)
{
    throw FileSystemException("The " + label + " folder " + folder.string() + " cannot be made: " + reason + ".",
                              folder.string(), error, std::move(linkTarget));
}

// Makes the last level of `folder` when it is missing; a missing parent (say, a drive that is not
// mounted) is reported rather than built. A link in its place is the user's: one that leads nowhere
// or not to a folder is reported with its target, and nothing is made where it leads. The failure
// carries the system's error, so that a window can say it in its own language.
void makeWhenMissing(const fs::path& folder, const std::string& label)
{
    std::error_code statusError;
    const fs::file_status status = fs::status(folder, statusError);
    if (fs::is_directory(status))
        return;
    std::error_code ignored;
    if (fs::is_symlink(fs::symlink_status(folder, ignored))) {
        const std::string target = linkTargetOf(folder).string();
        if (status.type() == fs::file_type::not_found)
            cannotBeMade(folder, label, std::make_error_code(std::errc::no_such_file_or_directory),
                         "it is a link to " + target + ", which does not exist", target);
        if (!statusError)
            cannotBeMade(folder, label, std::make_error_code(std::errc::not_a_directory),
                         "it is a link to " + target + ", which is not a folder", target);
        // A loop of links, or a target that may not be looked at: the system's words say it.
        cannotBeMade(folder, label, statusError, statusError.message());
    }
    // Said as what it is: the system's "File exists" reads as if the folder were there.
    if (!statusError && fs::exists(status))
        throw FileSystemException::fileInPlaceOfFolder("The " + label + " folder " + folder.string()
                                                           + " cannot be made: it is a file, not a folder.",
                                                       folder.string());
    std::error_code error;
    fs::create_directory(folder, error);
    if (!error && !isFolder(folder))
        error = std::make_error_code(std::errc::file_exists);
    if (error)
        cannotBeMade(folder, label, error, error.message());
}

} // namespace

const Paths& Paths::instance()
{
    thread_local Paths paths;
    return paths;
}

void Paths::forget()
{
    // The thread's object itself is not const; only what callers get to see is.
    const_cast<Paths&>(instance()) = Paths();
}

const fs::path& Paths::tmp() const
{
    return resolveOnce(m_tmp, "tmp", [] {
        const char* tmp = std::getenv("TMPDIR");
        return tmp && *tmp ? fs::path(tmp) : fs::path("/tmp");
    });
}

const fs::path& Paths::home() const
{
    return resolveOnce(m_home, "home", [] {
        const char* home = std::getenv("HOME");
        return home && *home && isFolder(home) ? fs::path(home) : fs::path(".");
    });
}

const fs::path& Paths::documents() const
{
    return resolveOnce(m_documents, "documents", [this] {
        const fs::path folder = desktopFolder(home(), "DOCUMENTS", "Documents");
        if (!isFolder(folder))
            throw Exception("Unhandled resolver for 'documents' folder in " + home().string() + ".");
        return folder;
    });
}

const fs::path& Paths::downloads() const
{
    return resolveOnce(m_downloads, "downloads", [this] {
        const fs::path folder = desktopFolder(home(), "DOWNLOAD", "Downloads");
        makeWhenMissing(folder, "Downloads");
        return folder;
    });
}

const fs::path& Paths::findDownloadsAgain() const
{
    m_downloads.reset();
    return downloads();
}

const fs::path& Paths::fonts() const
{
    return resolveOnce(m_fonts, "fonts", [this] {
        const fs::path folder = underHome(home(), ".fonts");
        makeWhenMissing(folder, "fonts");
        return folder;
    });
}

const fs::path& Paths::executable() const
{
    return resolveOnce(m_executable, "executable", [] {
        // Qt knows the portable way for each platform (the bundle on macOS, the kernel's link on Linux).
        const std::string failure = "Unhandled resolver for 'executable' folder.";
        if (!QCoreApplication::instance())
            throw Exception(failure);
        const fs::path folder = QCoreApplication::applicationDirPath().toStdString();
        if (folder.empty() || !isFolder(folder))
            throw Exception(failure);
        return folder;
    });
}

} // namespace ks
