#include "ks_platform/write_file_whole.h"

#include "ks_platform/file_write_exception.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace ks
{
namespace
{

namespace fs = std::filesystem;

constexpr std::string_view kPartialMark = ".ks-partial-";
constexpr std::size_t kRandomLength = 6;
// The buffer through which a part of a file is copied.
constexpr off_t kCopyChunk = 1 << 20;

[[noreturn]] void fail(const fs::path& path, int error)
{
    throw FileWriteException(path, std::error_code(error, std::generic_category()));
}

constexpr std::string_view kRandomCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool isRandomCharacter(char c)
{
    return kRandomCharacters.find(c) != std::string_view::npos;
}

// ".<name>.ks-partial-<six letters or digits>" beside the file: hidden, picked by no other writer,
// and marked as this writer's own, so that one a killed process left can be told from anything
// else in the folder.
std::string temporaryNameFor(const fs::path& target)
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kRandomCharacters.size() - 1);
    std::string name = "." + target.filename().string() + std::string(kPartialMark);
    for (std::size_t i = 0; i < kRandomLength; ++i)
        name += kRandomCharacters[pick(random)];
    return (target.parent_path() / name).string();
}

// The name of the file whose temporary `name` is (".report.log.ks-partial-Ab3xYz" gives
// "report.log"); none when `name` is not of that pattern.
std::optional<std::string_view> fileOfTemporary(std::string_view name)
{
    const std::size_t tail = kPartialMark.size() + kRandomLength;
    if (name.size() < 2 + tail || name.front() != '.')
        return std::nullopt;
    const std::string_view random = name.substr(name.size() - kRandomLength);
    if (name.substr(name.size() - tail, kPartialMark.size()) != kPartialMark
        || !std::all_of(random.begin(), random.end(), isRandomCharacter))
        return std::nullopt;
    return name.substr(1, name.size() - 1 - tail);
}

// Whether some process holds a record lock on the open file `fd`: a POSIX (fcntl) lock or an
// open-file-description lock, of any process. Where the system has open-file-description locks,
// the question is asked as one, which sees even this process's own POSIX locks.
bool heldUnderRecordLock(int fd)
{
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
#ifdef F_OFD_GETLK
    const int question = F_OFD_GETLK;
#else
    const int question = F_GETLK;
#endif
    return ::fcntl(fd, question, &probe) != 0 || probe.l_type != F_UNLCK;
}

// Whether the file open as `fd` (its status in `status`) is one that a killed writer left: a
// regular file with this one name, the user's own and writable by them, as a writer keeps its
// temporaries (a file made read-only, or given a second name, was so made by someone), that no
// process holds under a lock. A living writer holds its temporary under flock until the file has
// its name; the flock taken here is then the clean-up's own, so that a writer that has just made
// its temporary waits for it and sees the file gone.
bool leftByAKilledWriter(int fd, const struct stat& status, const WholeFileCalls& calls)
{
    if (!S_ISREG(status.st_mode) || status.st_nlink != 1 || status.st_uid != ::geteuid()
        || (status.st_mode & S_IWUSR) == 0)
        return false;
    // Asked before the flock below, which some file systems (NFS) keep as a record lock.
    return !heldUnderRecordLock(fd) && calls.lock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Removes the temporaries that writers killed mid-write left in `folder`, of `file` and of the
// names `ownNames` owns. Whatever cannot be read, locked or told for such a temporary stays.
void removeAbandonedTemporaries(const fs::path& folder,
                                std::string_view file,
                                const OwnFileNames& ownNames,
                                const WholeFileCalls& calls)
{
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    DIR* entries = ::fdopendir(folderFd);
    if (!entries) {
        ::close(folderFd);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::optional<std::string_view> of = fileOfTemporary(entry->d_name);
        if (!of || (*of != file && !(ownNames && ownNames(*of))))
            continue;
        // Looked at before it is opened: opening a FIFO or a device is not without effect.
        struct stat named = {};
        if (::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
            continue;
        const int fd = calls.open((folder / entry->d_name).string(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
        if (fd < 0)
            continue;
        // The checks are of the file opened, and the name goes only while it still names that file:
        // it may have gone to another one meanwhile.
        struct stat opened = {};
        if (::fstat(fd, &opened) == 0 && leftByAKilledWriter(fd, opened, calls)) {
            struct stat now = {};
            if (::fstatat(folderFd, entry->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == opened.st_dev
                && now.st_ino == opened.st_ino)
                ::unlinkat(folderFd, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(entries);
}

// Locks a new named temporary for the length of the write, where the file system has locks (a
// cleaner holds one only to remove the file). False when a cleaner came between the temporary's
// creation and the lock and removed it: the writer then takes another.
bool holdAsOwn(int fd, const WholeFileCalls& calls)
{
    calls.lock(fd, LOCK_EX);
    struct stat status = {};
    return ::fstat(fd, &status) != 0 || status.st_nlink > 0;
}

#ifdef O_TMPFILE
// An unnamed file takes its name through its entry under /proc, which needs no privilege.
bool canNameUnnamedFiles()
{
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}
#endif

// The file a path names in the end: a link is written through, never replaced by a file of its
// own, so that the file it points to gets the bytes and the link stays.
fs::path finalTarget(const fs::path& path)
{
    fs::path target = path;
    std::error_code error;
    for (int depth = 0; depth < 40 && fs::is_symlink(target, error); ++depth) {
        const fs::path link = fs::read_symlink(target, error);
        if (error)
            break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

// Opens, for writing, the temporary file that `target`'s bytes go into first, with the mode `mode`
// where it is made anew: an unnamed one in `folder` where the system offers it, else a new hidden
// one beside `target`, whose name `named` then holds. Either is locked by this writer. Fails as a
// write of `path` fails.
int openTemporary(const fs::path& path,
                  const fs::path& target,
                  const fs::path& folder,
                  mode_t mode,
                  const WholeFileCalls& calls,
                  std::string& named)
{
    int fd = -1;
#ifdef O_TMPFILE
    if (canNameUnnamedFiles()) {
        fd = calls.open(folder.string(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        // A file system without unnamed files says so in one of these ways; a named one serves there.
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            fail(path, errno);
        // Locked too: it may yet bear a temporary's name for a moment, when it replaces a file.
        if (fd >= 0)
            calls.lock(fd, LOCK_EX);
    }
#endif
    for (int attempt = 0; fd < 0; ++attempt) {
        if (attempt == 100)
            fail(path, EEXIST);
        const std::string name = temporaryNameFor(target);
        // Created anew (never an existing file), so that no other file is ever written into.
        fd = calls.open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            fail(path, errno);
        if (fd >= 0 && !holdAsOwn(fd, calls)) {
            ::close(fd);
            fd = -1;
        }
        if (fd >= 0)
            named = name;
    }
    return fd;
}

} // namespace

const WholeFileCalls& WholeFileCalls::system()
{
    static const WholeFileCalls calls{
        [](const std::string& path, int flags, mode_t mode) { return ::open(path.c_str(), flags, mode); },
        [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
        [](int fd, const char* data, std::size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](int fd, const std::string& path) {
            const std::string self = "/proc/self/fd/" + std::to_string(fd);
            return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
        },
        [](const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); },
        [](int fd, int operation) { return ::flock(fd, operation); },
    };
    return calls;
}

void checkFileCanBeCreated(const fs::path& path, const WholeFileCalls& calls)
{
    if (path.empty())
        throw FileWriteException(path, std::make_error_code(std::errc::invalid_argument), "no file name given");
    const fs::path target = finalTarget(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string named;
    const int fd = openTemporary(path, target, folder, 0666, calls, named);
    // A process killed before this leaves a named temporary, which the next write into the folder
    // removes as any other a killed writer left.
    if (!named.empty())
        ::unlink(named.c_str());
    calls.close(fd);
}

void writeFileWhole(const fs::path& path,
                    std::string_view bytes,
                    const WholeFileCalls& calls,
                    const OwnFileNames& ownNames)
{
    writeFileWhole(path, WholeFileContent{{WholeFilePiece::of(bytes)}, 0666, {}}, calls, ownNames);
}

void removeAbandonedTemporaries(const fs::path& path, const WholeFileCalls& calls)
{
    const fs::path target = finalTarget(path);
    removeAbandonedTemporaries(target.has_parent_path() ? target.parent_path() : fs::path("."),
                               target.filename().string(), {}, calls);
}

void writeFileWhole(const fs::path& path,
                    const WholeFileContent& content,
                    const WholeFileCalls& calls,
                    const OwnFileNames& ownNames)
{
    if (path.empty())
        throw FileWriteException(path, std::make_error_code(std::errc::invalid_argument), "no file name given");

    const fs::path target = finalTarget(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    removeAbandonedTemporaries(folder, target.filename().string(), ownNames, calls);
    struct stat existing = {};
    const bool keepMode = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    const mode_t finalMode = existing.st_mode & 07777;

    // The temporary's name while it has one: removed again when the write fails.
    std::string named;
    int fd = -1;
    const auto discard = [&] {
        if (!named.empty())
            ::unlink(named.c_str());
        if (fd >= 0)
            ::close(fd);
    };
    const auto abandon = [&](int error) {
        discard();
        fail(path, error);
    };

    fd = openTemporary(path, target, folder, content.newFileMode, calls, named);
    // A temporary stays writable by its owner, as the clean-up wants the ones it removes: the
    // mode of a file that is not comes once the file has its name.
    if (keepMode && calls.chmod(fd, finalMode | S_IWUSR) != 0)
        abandon(errno);

    int error = 0;
    // A write may take fewer bytes than asked for; the rest follows in further writes.
    const auto writeAll = [&](const char* data, std::size_t size) {
        for (std::size_t done = 0; done < size && error == 0;) {
            const ssize_t written = calls.write(fd, data + done, size - done);
            if (written > 0)
                done += static_cast<std::size_t>(written);
            else if (written == 0)
                error = EIO;
            else if (errno != EINTR)
                error = errno;
        }
    };
    std::vector<char> buffer;
    for (const WholeFilePiece& piece : content.pieces) {
        if (piece.fd < 0) {
            writeAll(piece.bytes.data(), piece.bytes.size());
            continue;
        }
        buffer.resize(static_cast<std::size_t>(std::min<off_t>(piece.length, kCopyChunk)));
        for (off_t done = 0; done < piece.length && error == 0;) {
            const ssize_t got = ::pread(piece.fd, buffer.data(),
                                        static_cast<std::size_t>(std::min<off_t>(piece.length - done, kCopyChunk)),
                                        piece.offset + done);
            if (got > 0) {
                writeAll(buffer.data(), static_cast<std::size_t>(got));
                done += got;
            } else if (got == 0) {
                error = EIO;
            } else if (errno != EINTR) {
                error = errno;
            }
        }
    }
    if (error == 0 && content.check) {
        try {
            content.check(fd);
        } catch (...) {
            discard();
            throw;
        }
    }
    // Data that only reached the page cache can still be lost to a full disk or an I/O error:
    // the sync and the close are where such a failure shows.
    if (error == 0 && calls.sync(fd) != 0)
        error = errno;
    if (error != 0)
        abandon(error);
    // The lock (and an unnamed file itself) lives on in this copy past the checked close.
    const int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (held < 0)
        abandon(errno);
    if (calls.close(fd) != 0 && errno != EINTR)
        error = errno;
    fd = held;
    if (error != 0)
        abandon(error);

    if (named.empty() && calls.link(fd, target.string()) != 0) {
        if (errno != EEXIST)
            abandon(errno);
        // An existing file is replaced in one step, by a rename, for which the new file needs a
        // name of its own for that moment.
        for (int attempt = 0; named.empty(); ++attempt) {
            const std::string name = temporaryNameFor(target);
            if (calls.link(fd, name) == 0)
                named = name;
            else if (errno != EEXIST || attempt == 99)
                abandon(errno);
        }
    }
    if (!named.empty()) {
        if (calls.rename(named, target.string()) != 0)
            abandon(errno);
        named.clear();
    }
    if (keepMode && (finalMode & S_IWUSR) == 0 && calls.chmod(fd, finalMode) != 0)
        error = errno;
    ::close(fd);

    // The new name is part of the folder, which has a sync of its own.
    const int folderFd = calls.open(folder.string(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folderFd < 0)
        fail(path, errno);
    // A file system that keeps nothing to sync for a folder answers EINVAL.
    if (calls.sync(folderFd) != 0 && errno != EINVAL && error == 0)
        error = errno;
    calls.close(folderFd);
    if (error != 0)
        fail(path, error);
}

} // namespace ks
