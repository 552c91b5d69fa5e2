#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace ks
{

// Writes `bytes` to `path` whole or not at all: into a temporary file in the same folder, every
// byte written and synced to disk, then renamed over `path` (a new file gets the usual
// permissions, an existing one keeps its own; a symbolic link is written through and stays a
// link). On any failure on the way (no space, an I/O error, a failed sync, close or rename) `path`
// is left as it was, no temporary file stays behind, and a ks::Exception says
// "Cannot write "<path>": <the system's reason>".
void writeFileWhole(const std::filesystem::path& path, std::string_view bytes);

// The system calls behind writeFileWhole, each answering as the system call does (-1 with errno
// set on failure). Tests put their own in place to make one step fail.
struct WholeFileCalls
{
    std::function<int(const std::string& path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, const char* data, std::size_t size)> write;
    std::function<int(int fd)> sync;
    std::function<int(int fd)> close;
    std::function<int(const std::string& from, const std::string& to)> rename;

    // The system's own.
    static WholeFileCalls system();
    // Replaces the calls for the whole process and returns the ones before.
    static WholeFileCalls replace(WholeFileCalls calls);
};

} // namespace ks
