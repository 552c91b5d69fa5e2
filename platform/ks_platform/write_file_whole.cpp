#include "ks_platform/write_file_whole.h"

#include "ks_platform/exception.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace ks
{
namespace
{

std::mutex g_callsMutex;

WholeFileCalls& currentCalls()
{
    static WholeFileCalls calls = WholeFileCalls::system();
    return calls;
}

[[noreturn]] void fail(const std::filesystem::path& path, int error)
{
    throw Exception("Cannot write \"" + path.string() + "\": " + std::generic_category().message(error));
}

// A name beside the file that no other writer picks: "<file>.<six letters or digits>".
std::string temporaryNameFor(const std::filesystem::path& path)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string name = path.string() + ".";
    for (int i = 0; i < 6; ++i)
        name += kLetters[pick(random)];
    return name;
}

// The file a path names in the end: a link is written through, never replaced by a file of its
// own, so that the file it points to gets the bytes and the link stays.
std::filesystem::path finalTarget(const std::filesystem::path& path)
{
    std::filesystem::path target = path;
    std::error_code error;
    for (int depth = 0; depth < 40 && std::filesystem::is_symlink(target, error); ++depth) {
        const std::filesystem::path link = std::filesystem::read_symlink(target, error);
        if (error)
            break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

} // namespace

WholeFileCalls WholeFileCalls::system()
{
    return WholeFileCalls{
        [](const std::string& path, int flags, mode_t mode) { return ::open(path.c_str(), flags, mode); },
        [](int fd, const char* data, std::size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); },
    };
}

WholeFileCalls WholeFileCalls::replace(WholeFileCalls calls)
{
    std::lock_guard lock(g_callsMutex);
    std::swap(currentCalls(), calls);
    return calls;
}

void writeFileWhole(const std::filesystem::path& path, std::string_view bytes)
{
    if (path.empty())
        throw Exception("Cannot write \"\": no file name given");
    WholeFileCalls calls;
    {
        std::lock_guard lock(g_callsMutex);
        calls = currentCalls();
    }

    const std::filesystem::path target = finalTarget(path);
    struct stat existing = {};
    const bool keepMode = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);

    // Created anew (never an existing file), so that nothing of the report's name exists until
    // the whole of it is on disk.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = temporaryNameFor(target);
        fd = calls.open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 99))
            fail(path, errno);
    }
    if (keepMode)
        ::fchmod(fd, existing.st_mode & 07777);

    int error = 0;
    // A write may take fewer bytes than asked for; the rest follows in further writes.
    for (std::size_t done = 0; done < bytes.size() && error == 0;) {
        const ssize_t written = calls.write(fd, bytes.data() + done, bytes.size() - done);
        if (written > 0)
            done += static_cast<std::size_t>(written);
        else if (written == 0)
            error = EIO;
        else if (errno != EINTR)
            error = errno;
    }
    // Data that only reached the page cache can still be lost to a full disk or an I/O error:
    // the sync and the close are where such a failure shows.
    if (error == 0 && calls.sync(fd) != 0)
        error = errno;
    if (calls.close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error == 0 && calls.rename(temporary, target.string()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        fail(path, error);
    }
}

} // namespace ks
