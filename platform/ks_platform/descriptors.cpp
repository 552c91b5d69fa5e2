/*
 * Orders descriptor creation against child spawning with one shared mutex. The openers take it
 * shared, so they can run at the same time as each other. lockForSpawn takes it exclusively, so a
 * fork cannot fall between a descriptor's creation and its close-on-exec mark.
 */
#include "ks_platform/descriptors.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ks
{
namespace
{

std::shared_mutex& spawnMutex()
{
    static std::shared_mutex mutex;
    return mutex;
}

bool markCloseOnExec(int fd)
{
    const int flags = ::fcntl(fd, F_GETFD);
    return flags >= 0 && ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0;
}

void closeKeepingErrno(int fd)
{
    // close may overwrite errno; restoring it leaves the caller the error of the step that failed.
    const int error = errno;
    ::close(fd);
    errno = error;
}

} // namespace

int openPipeCloseOnExec(int fds[2])
{
    std::shared_lock lock(spawnMutex());
    if (::pipe(fds) != 0)
        return -1;
    if (markCloseOnExec(fds[0]) && markCloseOnExec(fds[1]))
        return 0;
    closeKeepingErrno(fds[0]);
    closeKeepingErrno(fds[1]);
    return -1;
}

int openSocketCloseOnExec(int family, int type, int protocol)
{
    std::shared_lock lock(spawnMutex());
    const int fd = ::socket(family, type, protocol);
    if (fd < 0 || markCloseOnExec(fd))
        return fd;
    closeKeepingErrno(fd);
    return -1;
}

std::unique_lock<std::shared_mutex> lockForSpawn()
{
    return std::unique_lock(spawnMutex());
}

} // namespace ks
