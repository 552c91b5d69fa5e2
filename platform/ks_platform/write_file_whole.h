#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace ks
{

// The system calls behind writeFileWhole, each answering as the system call does (-1 with errno
// set on failure). Tests pass their own to make one step fail, or to end the process mid-write.
struct WholeFileCalls
{
    // open(2): the temporary file (an unnamed one: the folder with O_TMPFILE), and the folder
    // itself to sync it.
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

    // The system's own.
    static const WholeFileCalls& system();
};

// Writes `bytes` to `path` whole or not at all: into a temporary file in the same folder, every
// byte written and synced to disk; the file then takes the name of `path` and the folder is synced,
// so that the name survives a crash as well. A new file gets the usual permissions, an existing
// one keeps its own; a symbolic link is written through and stays a link.
//
// Where the system offers unnamed temporary files, the file has no name until it takes that of
// `path`, so a process killed mid-write leaves nothing. Elsewhere (and for the moment in which an
// existing file is replaced) the temporary is a hidden ".<name>.ks-partial-<six letters or
// digits>" beside the file, locked by its writer; every write removes the files of that pattern in
// its folder that no living writer holds, which is what a killed process left there.
//
// On a failure on the way (no space, an I/O error, a failed sync, close, link or rename) `path` is
// left as it was, no temporary file stays behind, and a FileWriteException names the path and the
// system's reason. Only a failed sync of the folder comes after the file took its name: the file
// is then in place, and the write still fails, as the name may not survive a crash.
void writeFileWhole(const std::filesystem::path& path,
                    std::string_view bytes,
                    const WholeFileCalls& calls = WholeFileCalls::system());

} // namespace ks
