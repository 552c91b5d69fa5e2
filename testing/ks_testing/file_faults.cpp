/*
 * Builds altered copies of WholeFileCalls that make one step of a whole-file write fail with a
 * chosen errno, kill the process at that step, or refuse unnamed temporary files. It also sets up
 * scoped test conditions: a private mount namespace for the calling thread, a tiny tmpfs that is
 * already full, and a folder in which no file can be created. changedAt is the shared core of the
 * two fault builders: it keeps a copy of the real calls and swaps the one for the chosen step for
 * a wrapper that runs an action and answers -1. FullFileSystem and UnwritableFolder (the root
 * path) first enter a ThreadMountNamespace, so their mounts stay private. Their destructors
 * unmount, then drop the namespace, then undo the rest.
 */
#include "ks_testing/file_faults.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace ks::testing
{
namespace
{

// Reads errno at once, so it must be called right after the failing call, before anything else can
// change errno.
std::string reason()
{
    return std::generic_category().message(errno);
}

// An fstat failure counts as "not a folder". This tells the file's sync and close apart from the
// folder's, since both go through the same members.
bool isFolder(int fd)
{
    struct stat status = {};
    return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

// `calls` with `step` doing `act` in place of its work (after half of the bytes, at a later
// write); then it answers -1, with errno as `act` left it.
WholeFileCalls changedAt(FileStep step, WholeFileCalls calls, std::function<void()> act)
{
    // Copied before any member is replaced, so the wrappers that forward (later write, sync,
    // close) reach the original calls rather than themselves.
    const WholeFileCalls real = calls;
    // Returns -1 only after `act`, so errno is whatever `act` set; when `act` raises SIGKILL it
    // never returns at all.
    const auto failed = [act] {
        act();
        return -1;
    };
    switch (step) {
    case FileStep::open:
        calls.open = [failed](const std::string&, int, mode_t) { return failed(); };
        break;
    case FileStep::chmod:
        calls.chmod = [failed](int, mode_t) { return failed(); };
        break;
    case FileStep::firstWrite:
        calls.write = [failed](int, const char*, std::size_t) -> ssize_t { return failed(); };
        break;
    case FileStep::laterWrite:
        // The counter sits behind a shared_ptr because std::function copies the lambda, and every
        // copy must see the same count of writes.
        calls.write
            = [real, failed, writes = std::make_shared<int>(0)](int fd, const char* data, std::size_t size) -> ssize_t {
            // The post-increment lets only the first call through, writing max(1, size/2) bytes:
            // 10 bytes gives 5, and 1 byte gives 1. Every later call fails.
            if ((*writes)++ == 0)
                return real.write(fd, data, std::max<std::size_t>(1, size / 2));
            return failed();
        };
        break;
    case FileStep::sync:
    case FileStep::folderSync:
        // One wrapper serves both sync steps. It fails only when the descriptor's folder-ness
        // matches the chosen step: for `sync`, `folder` is false, so a file fails and a folder
        // syncs for real.
        calls.sync = [real, failed, folder = step == FileStep::folderSync](int fd) {
            return isFolder(fd) == folder ? failed() : real.sync(fd);
        };
        break;
    case FileStep::close:
        // Checks the type before closing, since fstat cannot run on a closed descriptor. The real
        // close always runs; a folder then reports 0, a file reports the failure.
        calls.close = [real, failed](int fd) {
            const bool folder = isFolder(fd);
            real.close(fd);
            return folder ? 0 : failed();
        };
        break;
    case FileStep::link:
        calls.link = [failed](int, const std::string&) { return failed(); };
        break;
    case FileStep::rename:
        calls.rename = [failed](const std::string&, const std::string&) { return failed(); };
        break;
    }
    return calls;
}

} // namespace

// The action only sets errno to `error`, so the step returns -1 with that errno and touches
// nothing on disk.
WholeFileCalls failingAt(FileStep step, int error, WholeFileCalls calls)
{
    return changedAt(step, std::move(calls), [error] { errno = error; });
}

WholeFileCalls killedAt(FileStep step, WholeFileCalls calls)
{
    // SIGKILL cannot be caught, so the process ends inside the step, and whatever earlier steps
    // wrote stays on disk.
    return changedAt(step, std::move(calls), [] { ::raise(SIGKILL); });
}

WholeFileCalls withoutUnnamedFiles(WholeFileCalls calls)
{
#ifdef O_TMPFILE
    // O_TMPFILE includes the O_DIRECTORY bit, so the whole mask is compared. A plain O_DIRECTORY
    // open of the folder still reaches the real call.
    calls.open = [real = calls.open](const std::string& path, int flags, mode_t mode) {
        if ((flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return real(path, flags, mode);
    };
#endif
    return calls;
}

// The "?" fallback covers only values outside the enumerators, since every enumerator has its own
// case.
const char* toString(FileStep step)
{
    switch (step) {
    case FileStep::open:
        return "open";
    case FileStep::chmod:
        return "chmod";
    case FileStep::firstWrite:
        return "first write";
    case FileStep::laterWrite:
        return "later write";
    case FileStep::sync:
        return "sync";
    case FileStep::close:
        return "close";
    case FileStep::link:
        return "link";
    case FileStep::rename:
        return "rename";
    case FileStep::folderSync:
        return "folder sync";
    }
    return "?";
}

ThreadMountNamespace::ThreadMountNamespace()
{
    // Opened before unshare, so the destructor can setns back. It goes through thread-self because
    // the new namespace belongs to this thread alone.
    m_previousNamespace = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    if (m_previousNamespace < 0) {
        m_unavailable = "cannot open this thread's mount namespace: " + reason();
        return;
    }
    // Entering the old namespace again moves the thread to its root.
    m_previousFolder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On failure the namespace handle is closed and set to -1, so the destructor does not setns
    // into a namespace the thread never left.
    if (::unshare(CLONE_NEWNS) != 0) {
        m_unavailable = "cannot have a mount namespace of its own (mounting needs CAP_SYS_ADMIN): " + reason();
        ::close(m_previousNamespace);
        m_previousNamespace = -1;
        return;
    }
    // Nothing mounted from here on may reach the namespace the thread came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        m_unavailable = "cannot make the mounts private: " + reason();
}

ThreadMountNamespace::~ThreadMountNamespace()
{
    // setns must come before fchdir: entering the namespace again moves the thread to its root,
    // which would undo a directory restored earlier.
    if (m_previousNamespace >= 0) {
        ::setns(m_previousNamespace, CLONE_NEWNS);
        ::close(m_previousNamespace);
    }
    if (m_previousFolder >= 0) {
        // fchdir's result is deliberately dropped; there is nothing a destructor can do about it.
        [[maybe_unused]] const int ignored = ::fchdir(m_previousFolder);
        ::close(m_previousFolder);
    }
}

// Every failure records the reason and returns early. The destructor then undoes only what
// m_mounted and m_path say was done.
FullFileSystem::FullFileSystem()
    : m_namespace(std::make_unique<ThreadMountNamespace>())
{
    if (m_namespace->unavailable()) {
        m_unavailable = m_namespace->unavailable();
        return;
    }
    std::error_code ignored;
    // A random 64-bit suffix, such as ks-full-123. create_directory returns false for a folder
    // that already exists, so a clash is reported rather than reusing it.
    std::mt19937_64 random{std::random_device{}()};
    m_path = std::filesystem::temp_directory_path() / ("ks-full-" + std::to_string(random()));
    if (!std::filesystem::create_directory(m_path, ignored)) {
        m_unavailable = "cannot make the mount point " + m_path.string();
        // Cleared so path() is empty and the destructor does not remove a folder this object did
        // not make.
        m_path.clear();
        return;
    }
    // size=4k caps the tmpfs at 4096 bytes. mode=0777 lets any user attempt to create files there,
    // so the failure they meet is a full disk, not a permission error.
    if (::mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4k,mode=0777") != 0) {
        m_unavailable = "cannot mount a small tmpfs: " + reason();
        return;
    }
    // Set right after the mount, so the destructor unmounts even if filling fails below.
    m_mounted = true;
    const int fd = ::open((m_path / kFiller).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_unavailable = "cannot fill the small tmpfs: " + reason();
        return;
    }
    const std::string block(4096, 'x');
    // Writes 4096-byte blocks until write returns 0 or -1 (out of space), so the filler takes
    // every free byte.
    while (::write(fd, block.data(), block.size()) > 0) { }
    ::close(fd);
}

FullFileSystem::~FullFileSystem()
{
    // Lazy unmount inside the namespace, then back to the old namespace, then the emptied
    // mount-point folder is removed.
    if (m_mounted)
        ::umount2(m_path.c_str(), MNT_DETACH);
    m_namespace.reset();
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove(m_path, ignored);
}

namespace
{

// The errno with which a file cannot be created in `folder`, named or unnamed; 0 when one can.
int creationErrorIn(const std::filesystem::path& folder)
{
    // O_EXCL ensures the probe is unlinked only when this call itself created it.
    const std::string probe = (folder / ".ks-unwritable-probe").string();
    const int named = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (named >= 0) {
        ::close(named);
        ::unlink(probe.c_str());
        return 0;
    }
    // Saved before the unnamed attempt can overwrite errno; the error returned is the named
    // attempt's.
    const int error = errno;
#ifdef O_TMPFILE
    // O_TMPFILE opens the folder itself. Success means an unnamed file could be made, so the
    // folder still counts as writable.
    const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        ::close(unnamed);
        return 0;
    }
#endif
    return error;
}

} // namespace

UnwritableFolder::UnwritableFolder(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
    std::error_code error;
    // Root ignores permission bits, so for root only a read-only mount can stop new files.
    if (::geteuid() == 0) {
        m_namespace = std::make_unique<ThreadMountNamespace>();
        if (m_namespace->unavailable()) {
            m_unavailable = m_namespace->unavailable();
            return;
        }
        // The folder is bind-mounted onto itself. A bind mount takes read-only only through a
        // later MS_BIND | MS_REMOUNT, hence the second call.
        if (::mount(m_folder.c_str(), m_folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            m_unavailable = "cannot bind-mount " + m_folder.string() + ": " + reason();
            return;
        }
        // Set before the remount, so the bind mount is undone even when making it read-only fails.
        m_mounted = true;
        if (::mount(nullptr, m_folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            m_unavailable = "cannot make the bind mount read-only: " + reason();
            return;
        }
    } else {
        // Read first, and stored only once read, so the destructor restores exactly these bits and
        // nothing when reading failed.
        const std::filesystem::perms permissions = std::filesystem::status(m_folder, error).permissions();
        if (error) {
            m_unavailable = "cannot read the permissions of " + m_folder.string() + ": " + error.message();
            return;
        }
        m_permissions = permissions;
        // Removes just the three write bits and keeps every other bit: 0755 becomes 0555.
        std::filesystem::permissions(m_folder,
                                     std::filesystem::perms::owner_write | std::filesystem::perms::group_write
                                         | std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove, error);
        if (error) {
            m_unavailable = "cannot take the write permission of " + m_folder.string() + ": " + error.message();
            return;
        }
    }
    // The result is checked by really trying to create a file. 0 means a file was created, so the
    // setup counts as unavailable. Otherwise the errno is kept, for example EROFS or EACCES.
    m_error = creationErrorIn(m_folder);
    if (m_error == 0)
        m_unavailable = m_folder.string() + " still takes new files";
}

UnwritableFolder::~UnwritableFolder()
{
    // Unmounts, leaves the namespace, and only then restores the permissions saved on the non-root
    // path.
    if (m_mounted)
        ::umount2(m_folder.c_str(), MNT_DETACH);
    m_namespace.reset();
    std::error_code ignored;
    if (m_permissions)
        std::filesystem::permissions(m_folder, *m_permissions, ignored);
}

} // namespace ks::testing
