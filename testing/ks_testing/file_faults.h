#pragma once

#include "ks_platform/write_file_whole.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ks::testing
{

// Makes one step of every whole-file write (writeFileWhole) fail as the system would, with
// `error` as errno, for the life of the object. For a later write the first write takes only
// half of the bytes, so that the rest needs a second one, which fails. The other steps do their
// real work around the failing one: a failing close still closes.
class FailingFileStep
{
public:
    enum class Step
    {
        open,
        firstWrite,
        laterWrite,
        sync,
        close,
        rename,
    };

    FailingFileStep(Step step, int error);
    ~FailingFileStep();
    FailingFileStep(const FailingFileStep&) = delete;
    FailingFileStep& operator=(const FailingFileStep&) = delete;

private:
    WholeFileCalls m_previous;
};

// "open", "first write", ...
const char* toString(FailingFileStep::Step step);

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
    int m_previousNamespace = -1;
    bool m_mounted = false;
};

} // namespace ks::testing
