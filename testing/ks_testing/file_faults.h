#pragma once

#include "ks_platform/write_file_whole.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ks::testing
{

// The steps of a whole-file write (writeFileWhole), in the order they come: open (the temporary
// file, or the folder to sync it), chmod (an existing file's permissions), the first write and a
// later one, sync (of the file), close (of the file), link (an unnamed file taking a name), rename,
// and the sync of the folder.
enum class FileStep
{
    open,
    chmod,
    firstWrite,
    laterWrite,
    sync,
    close,
    link,
    rename,
    folderSync,
};

// "open", "first write", ...
const char* toString(FileStep step);

// `calls` with `step` failing as the system would, with `error` as errno. For a later write the
// first write takes only half of the bytes, so that the rest needs a second one, which fails. The
// other steps do their real work around the failing one: a failing close still closes.
WholeFileCalls failingAt(FileStep step, int error, WholeFileCalls calls = WholeFileCalls::system());

// `calls` with the process killed (SIGKILL, as a crash or kill -9) at `step` instead: what the
// write has done so far stays as it is on disk. At a later write, half of the bytes are written.
WholeFileCalls killedAt(FileStep step, WholeFileCalls calls = WholeFileCalls::system());

// `calls` as on a system that has no unnamed temporary files (macOS, some file systems): the
// temporary is a named file from the start.
WholeFileCalls withoutUnnamedFiles(WholeFileCalls calls = WholeFileCalls::system());

// The calling thread in a mount namespace of its own, whose mounts are private to it, so that
// nothing mounted in it shows outside the test. Where the machine does not allow it (it needs
// CAP_SYS_ADMIN), unavailable() says why. With the object the thread goes back to its old namespace
// and its old working directory.
class ThreadMountNamespace
{
public:
    ThreadMountNamespace();
    ~ThreadMountNamespace();
    ThreadMountNamespace(const ThreadMountNamespace&) = delete;
    ThreadMountNamespace& operator=(const ThreadMountNamespace&) = delete;

    const std::optional<std::string>& unavailable() const { return m_unavailable; }

private:
    std::optional<std::string> m_unavailable;
    int m_previousNamespace = -1;
    int m_previousFolder = -1;
};

// A file system of a few kilobytes, already full, mounted on a new temporary folder for the
// calling thread alone (a mount namespace of its own, so nothing shows outside the test). Where
// the machine does not allow it (mounting needs CAP_SYS_ADMIN), unavailable() says why and
// path() is empty. Unmounted, and the thread back in its old namespace, with the object.
class FullFileSystem
{
public:
    FullFileSystem();
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    const std::optional<std::string>& unavailable() const { return m_unavailable; }
    const std::filesystem::path& path() const { return m_path; }
    // The file that fills it.
    static constexpr const char* kFiller = "filler";

private:
    std::optional<std::string> m_unavailable;
    std::filesystem::path m_path;
    std::unique_ptr<ThreadMountNamespace> m_namespace;
    bool m_mounted = false;
};

// The existing folder `folder` made one in which no file can be created, for the calling thread,
// while the object lives: for root, whom permissions do not stop, by mounting the folder read-only
// onto itself in a mount namespace of the thread's own (files made in it fail with EROFS); for
// any other user by taking the write permissions away (EACCES). Where neither holds (root without
// CAP_SYS_ADMIN, a user whom permissions do not stop), unavailable() says why. Checked by trying
// to create a file there, named and unnamed.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(std::filesystem::path folder);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    const std::optional<std::string>& unavailable() const { return m_unavailable; }
    // What a file made in it meets: EROFS or EACCES.
    int error() const { return m_error; }

private:
    std::optional<std::string> m_unavailable;
    std::filesystem::path m_folder;
    std::unique_ptr<ThreadMountNamespace> m_namespace;
    bool m_mounted = false;
    std::optional<std::filesystem::perms> m_permissions;
    int m_error = 0;
};

} // namespace ks::testing
