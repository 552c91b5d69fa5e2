#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace ks
{

// The system calls behind writeFileWhole, each answering as the system call does (-1 with errno
// set on failure). Tests pass their own to make one step fail, or to end the process mid-write.
struct WholeFileCalls
{
    // open(2): the temporary file (an unnamed one: the folder with O_TMPFILE), the folder itself
    // to sync it, and a temporary that the clean-up of abandoned ones looks at.
    std::function<int(const std::string& path, int flags, mode_t mode)> open;
    // fchmod(2): a replaced file's permissions given to its replacement.
    std::function<int(int fd, mode_t mode)> chmod;
    std::function<ssize_t(int fd, const char* data, std::size_t size)> write;
    // fsync(2): of the file, then of its folder.
    std::function<int(int fd)> sync;
    std::function<int(int fd)> close;
    // Gives the unnamed file open as `fd` the name `path`; fails with EEXIST when it is taken.
    std::function<int(int fd, const std::string& path)> link;
    std::function<int(const std::string& from, const std::string& to)> rename;
    // flock(2): a temporary locked by its writer for the length of the write, and tried (LOCK_NB)
    // by the clean-up of abandoned ones before it removes one.
    std::function<int(int fd, int operation)> lock;

    // The system's own.
    static const WholeFileCalls& system();
};

// The files whose abandoned temporaries a write may remove, by name: true for a name (such as
// "report.log") whose temporaries are the caller's own. A write always owns those of the file it
// writes; a caller that writes under changing names (a report named after its run) names the rest.
using OwnFileNames = std::function<bool(std::string_view fileName)>;

// Writes `bytes` to `path` whole or not at all: into a temporary file in the same folder, every
// byte written and synced to disk; the file then takes the name of `path` and the folder is synced,
// so that the name survives a crash as well. A new file gets the usual permissions, an existing
// one keeps its own; a symbolic link is written through and stays a link.
//
// Where the system offers unnamed temporary files, the file has no name until it takes that of
// `path`, so a process killed mid-write leaves nothing. Elsewhere (and for the moment in which an
// existing file is replaced) the temporary is a hidden ".<name>.ks-partial-<six letters or
// digits>" beside the file, locked by its writer and writable by its owner. Every write removes
// from its folder the temporaries that a killed writer left there: only regular files of that
// pattern, for the file written or a name `ownNames` owns, with no other name (hard link), the
// user's own and writable by them, that no process holds under a lock of any kind. Anything else
// stays, whatever its name.
//
// On a failure on the way (no space, an I/O error, a failed sync, close, link or rename) `path` is
// left as it was, no temporary file stays behind, and a FileWriteException names the path and the
// system's reason. Only what comes after the file took its name (the sync of the folder, and the
// mode of a file that is not writable by its owner) can still fail the write with the file in
// place.
// Creates the temporary file that writeFileWhole(path) would write into first, in the same way,
// and removes it at once, leaving the folder as it was: whether the write can begin there at all,
// tried, not told from permission bits (a read-only mount, an immutable folder, a user's rights or
// root's). Fails with the FileWriteException that the write would meet at that step.
void checkFileCanBeCreated(const std::filesystem::path& path, const WholeFileCalls& calls = WholeFileCalls::system());

void writeFileWhole(const std::filesystem::path& path,
                    std::string_view bytes,
                    const WholeFileCalls& calls = WholeFileCalls::system(),
                    const OwnFileNames& ownNames = {});

// One piece of a write: bytes in memory, or a part of an open file, copied through a buffer of the
// write's own (a large file is never held in memory whole).
struct WholeFilePiece
{
    std::string_view bytes;
    // The file a part of which is copied (-1: none), and the part.
    int fd = -1;
    off_t offset = 0;
    off_t length = 0;

    static WholeFilePiece of(std::string_view bytes) { return {bytes}; }
    static WholeFilePiece partOf(int fd, off_t offset, off_t length) { return {{}, fd, offset, length}; }
};

// A write made of pieces, for a writer that puts most of an existing file back as it is and looks
// at the result before it counts.
struct WholeFileContent
{
    // Written one after the other. A part of a file that turns out shorter than it was fails the
    // write (EIO).
    std::vector<WholeFilePiece> pieces;
    // The permissions of a file that does not exist yet, before the user's file-creation mask.
    mode_t newFileMode = 0666;
    // Called with the temporary once every byte is in it (it can be read through
    // /proc/self/fd/<fd>), before it is synced and takes the name. What it throws abandons the
    // write, as any failure does, and reaches the caller as it was thrown.
    std::function<void(int fd)> check;
};

void writeFileWhole(const std::filesystem::path& path,
                    const WholeFileContent& content,
                    const WholeFileCalls& calls = WholeFileCalls::system(),
                    const OwnFileNames& ownNames = {});

// Removes from the folder of `path` (of the file a link leads to) the temporaries that writes of it
// killed midway left behind, by the rules above, without writing anything. For a file that is
// written seldom, so that what a killed write left does not wait for the next one.
void removeAbandonedTemporaries(const std::filesystem::path& path,
                                const WholeFileCalls& calls = WholeFileCalls::system());

} // namespace ks
