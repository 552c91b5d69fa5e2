#include "ks_testing/file_faults.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <system_error>
#include <unistd.h>

namespace ks::testing
{
namespace
{

std::string reason()
{
    return std::generic_category().message(errno);
}

} // namespace

FailingFileStep::FailingFileStep(Step step, int error)
{
    const WholeFileCalls real = WholeFileCalls::system();
    WholeFileCalls calls = real;
    switch (step) {
    case Step::open:
        calls.open = [error](const std::string&, int, mode_t) {
            errno = error;
            return -1;
        };
        break;
    case Step::firstWrite:
        calls.write = [error](int, const char*, std::size_t) -> ssize_t {
            errno = error;
            return -1;
        };
        break;
    case Step::laterWrite:
        calls.write
            = [real, error, writes = std::make_shared<int>(0)](int fd, const char* data, std::size_t size) -> ssize_t {
            if ((*writes)++ == 0)
                return real.write(fd, data, std::max<std::size_t>(1, size / 2));
            errno = error;
            return -1;
        };
        break;
    case Step::sync:
        calls.sync = [error](int) {
            errno = error;
            return -1;
        };
        break;
    case Step::close:
        calls.close = [real, error](int fd) {
            real.close(fd);
            errno = error;
            return -1;
        };
        break;
    case Step::rename:
        calls.rename = [error](const std::string&, const std::string&) {
            errno = error;
            return -1;
        };
        break;
    }
    m_previous = WholeFileCalls::replace(std::move(calls));
}

FailingFileStep::~FailingFileStep()
{
    WholeFileCalls::replace(std::move(m_previous));
}

const char* toString(FailingFileStep::Step step)
{
    switch (step) {
    case FailingFileStep::Step::open:
        return "open";
    case FailingFileStep::Step::firstWrite:
        return "first write";
    case FailingFileStep::Step::laterWrite:
        return "later write";
    case FailingFileStep::Step::sync:
        return "sync";
    case FailingFileStep::Step::close:
        return "close";
    case FailingFileStep::Step::rename:
        return "rename";
    }
    return "?";
}

FullFileSystem::FullFileSystem()
{
    m_previousNamespace = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    if (m_previousNamespace < 0) {
        m_unavailable = "cannot open this thread's mount namespace: " + reason();
        return;
    }
    if (::unshare(CLONE_NEWNS) != 0) {
        m_unavailable = "cannot have a mount namespace of its own (mounting needs CAP_SYS_ADMIN): " + reason();
        ::close(m_previousNamespace);
        m_previousNamespace = -1;
        return;
    }
    // Nothing mounted from here on may reach the namespace the thread came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        m_unavailable = "cannot make the mounts private: " + reason();
        return;
    }
    std::error_code ignored;
    std::mt19937_64 random{std::random_device{}()};
    m_path = std::filesystem::temp_directory_path() / ("ks-full-" + std::to_string(random()));
    if (!std::filesystem::create_directory(m_path, ignored)) {
        m_unavailable = "cannot make the mount point " + m_path.string();
        m_path.clear();
        return;
    }
    if (::mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4k,mode=0777") != 0) {
        m_unavailable = "cannot mount a small tmpfs: " + reason();
        return;
    }
    m_mounted = true;
    const int fd = ::open((m_path / kFiller).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_unavailable = "cannot fill the small tmpfs: " + reason();
        return;
    }
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) { }
    ::close(fd);
}

FullFileSystem::~FullFileSystem()
{
    if (m_mounted)
        ::umount2(m_path.c_str(), MNT_DETACH);
    if (m_previousNamespace >= 0) {
        ::setns(m_previousNamespace, CLONE_NEWNS);
        ::close(m_previousNamespace);
    }
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove(m_path, ignored);
}

} // namespace ks::testing
