#pragma once

#include <filesystem>
#include <optional>

namespace ks
{

// The user's standard folders. Each folder is worked out when it is first asked for on a thread
// and logged then at CONFIG on the logger "Paths" ("downloads: <path>"), so a folder nobody asks
// for neither blocks anything nor gets made. A folder that cannot be made (Downloads, fonts) throws
// a FileSystemException whose message names the folder and the reason, with the system's error, and
// the link's target when a link is the cause, or a file in its place. A Documents or program folder
// that cannot be found throws an Exception "Unhandled resolver for 'documents' folder in <home>." or
// "Unhandled resolver for 'executable' folder.". The next read tries again.
class Paths
{
public:
    static const Paths& instance();
    // Forgets what the calling thread has worked out, so that the next read works it out anew: for
    // tests that point HOME at a folder of their own.
    static void forget();

    // The system's temporary folder: TMPDIR, else /tmp.
    const std::filesystem::path& tmp() const;
    // HOME when it names an existing folder, else ".".
    const std::filesystem::path& home() const;
    // The desktop's Documents folder (on Linux as the user-folder settings say); never made.
    const std::filesystem::path& documents() const;
    // The desktop's Downloads folder (on Linux as the user-folder settings say, XDG_DOWNLOAD_DIR
    // in user-dirs.dirs; on macOS ~/Downloads), made when it is missing.
    const std::filesystem::path& downloads() const;
    // Works the Downloads folder out anew, as the first read of downloads() does: the user-folder
    // settings read again, the folder checked on disk and made when missing. The user may have
    // removed or moved it since it was last worked out. A failure keeps nothing, as for a first read.
    const std::filesystem::path& findDownloadsAgain() const;
    // <home>/.fonts, made when missing.
    const std::filesystem::path& fonts() const;
    // The folder of the running program; needs the application object.
    const std::filesystem::path& executable() const;

private:
    Paths() = default;

    mutable std::optional<std::filesystem::path> m_tmp;
    mutable std::optional<std::filesystem::path> m_home;
    mutable std::optional<std::filesystem::path> m_documents;
    mutable std::optional<std::filesystem::path> m_downloads;
    mutable std::optional<std::filesystem::path> m_fonts;
    mutable std::optional<std::filesystem::path> m_executable;
};

} // namespace ks
