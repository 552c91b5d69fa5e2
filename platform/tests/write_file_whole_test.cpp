#include "ks_platform/write_file_whole.h"

#include "ks_platform/file_write_exception.h"
#include "ks_platform/string_util.h"

#include "ks_testing/child_process.h"
#include "ks_testing/file_faults.h"
#include "ks_testing/files.h"
#include "ks_testing/temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace std::string_literals;
using ks::WholeFileCalls;
using ks::testing::FileStep;
using ks::testing::namesIn;
using ks::testing::readBytes;

namespace fs = std::filesystem;

namespace
{

std::string
failureOf(const fs::path& path, std::string_view bytes, const WholeFileCalls& calls = WholeFileCalls::system())
{
    try {
        ks::writeFileWhole(path, bytes, calls);
    } catch (const ks::FileWriteException& e) {
        return e.message();
    }
    return "no failure";
}

// The two ways a write makes its temporary file: unnamed where the system offers it (here), named
// where it does not (macOS).
struct Mode
{
    const char* name;
    WholeFileCalls calls;
    bool unnamed;
};

std::vector<Mode> modes()
{
    return {{"unnamed temporary", WholeFileCalls::system(), true},
            {"named temporary", ks::testing::withoutUnnamedFiles(), false}};
}

// Whether this folder's file system offers unnamed files.
bool offersUnnamedFiles(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool isTemporaryOf(const std::string& entry, const std::string& file)
{
    const std::string prefix = "." + file + ".ks-partial-";
    return entry.size() == prefix.size() + 6 && entry.starts_with(prefix);
}

} // namespace

TEST(WriteFileWhole, WritesExactlyTheBytesAndReplacesALongerFileKeepingItsPermissions)
{
    for (const Mode& mode : modes()) {
        ks::testing::TempDir dir;
        const fs::path file = dir.path() / "report.log";
        std::ofstream(file) << std::string(1000, 'x');
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        const std::string bytes = "a\nb\r\n\xc3\xa9\0z"s;
        ks::writeFileWhole(file, bytes, mode.calls);
        EXPECT_EQ(readBytes(file), bytes) << mode.name;
        ks::writeFileWhole(file, "", mode.calls);
        EXPECT_EQ(readBytes(file), "") << mode.name;
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"report.log"}) << mode.name;
        EXPECT_EQ(fs::status(file).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << mode.name;

        // A read-only file stays so (it is made read-only once it has its name).
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
        ks::writeFileWhole(file, "read-only", mode.calls);
        EXPECT_EQ(readBytes(file), "read-only") << mode.name;
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::group_read) << mode.name;

        // A new file gets what the user's file-creation mask allows.
        const mode_t mask = ::umask(022);
        ks::writeFileWhole(dir.path() / "new.log", "x", mode.calls);
        ::umask(mask);
        EXPECT_EQ(fs::status(dir.path() / "new.log").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read)
            << mode.name;
    }
}

// A report or manifest kept elsewhere and linked to (a dotfiles folder, say) gets the new bytes;
// the link is not replaced by a file of its own.
TEST(WriteFileWhole, WritesThroughASymbolicLinkAndKeepsTheLink)
{
    for (const Mode& mode : modes()) {
        ks::testing::TempDir dir;
        fs::create_directory(dir.path() / "kept");
        const fs::path target = dir.path() / "kept" / "report.log";
        std::ofstream(target) << "the older report\n";
        const fs::path link = dir.path() / "report.log";
        fs::create_symlink(fs::path("kept") / "report.log", link);
        const fs::path dangling = dir.path() / "new.log";
        fs::create_symlink(fs::path("kept") / "new.log", dangling);

        ks::writeFileWhole(link, "the new report\n", mode.calls);
        ks::writeFileWhole(dangling, "a new file\n", mode.calls);

        EXPECT_TRUE(fs::is_symlink(link)) << mode.name;
        EXPECT_TRUE(fs::is_symlink(dangling)) << mode.name;
        EXPECT_EQ(readBytes(target), "the new report\n") << mode.name;
        EXPECT_EQ(readBytes(dir.path() / "kept" / "new.log"), "a new file\n") << mode.name;
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"kept", "new.log", "report.log"})) << mode.name;
        EXPECT_EQ(namesIn(dir.path() / "kept"), (std::vector<std::string>{"new.log", "report.log"})) << mode.name;
    }
}

TEST(WriteFileWhole, AFailureNamesThePathAndTheReasonAndLeavesNothingBehind)
{
    for (const Mode& mode : modes()) {
        ks::testing::TempDir dir;
        const fs::path missingFolder = dir.path() / "missing" / "report.log";
        const std::string missing = failureOf(missingFolder, "x", mode.calls);
        EXPECT_EQ(missing, "Cannot write \"" + missingFolder.string() + "\": No such file or directory") << mode.name;

        fs::create_directory(dir.path() / "folder");
        const std::string overFolder = failureOf(dir.path() / "folder", "x", mode.calls);
        EXPECT_EQ(overFolder.rfind("Cannot write \"" + (dir.path() / "folder").string() + "\": ", 0), 0u)
            << mode.name << ": " << overFolder;
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"folder"}) << mode.name;
        EXPECT_TRUE(fs::is_empty(dir.path() / "folder")) << mode.name;
    }
}

// Whatever step fails, the older file stays as it was and nothing else is left in the folder. Only
// the folder's sync comes after the new file has its name: it is in place, and the write still
// fails.
TEST(WriteFileWhole, AFailureAtAnyStepKeepsTheOlderFileAndLeavesNoTemporaryFile)
{
    const std::pair<FileStep, int> cases[] = {
        {FileStep::open, EACCES},    {FileStep::chmod, EPERM},  {FileStep::firstWrite, ENOSPC},
        {FileStep::laterWrite, EIO}, {FileStep::sync, EIO},     {FileStep::close, ENOSPC},
        {FileStep::link, ENOSPC},    {FileStep::rename, EXDEV}, {FileStep::folderSync, EIO},
    };
    for (const Mode& mode : modes()) {
        for (const auto& [step, error] : cases) {
            if (step == FileStep::link && !mode.unnamed)
                continue;
            ks::testing::TempDir dir;
            const fs::path file = dir.path() / "report.log";
            std::ofstream(file) << "the older report\n";
            const std::string bytes(10000, 'n');
            EXPECT_EQ(failureOf(file, bytes, ks::testing::failingAt(step, error, mode.calls)),
                      "Cannot write \"" + file.string() + "\": " + std::generic_category().message(error))
                << mode.name << ", " << toString(step);
            EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"report.log"})
                << mode.name << ", " << toString(step);
            EXPECT_TRUE(readBytes(file) == (step == FileStep::folderSync ? bytes : "the older report\n"))
                << mode.name << ", " << toString(step);
        }
    }

    // A read-only file is made so once the new one has its name; when that fails, it is in place,
    // and the write still fails.
    for (const Mode& mode : modes()) {
        ks::testing::TempDir dir;
        const fs::path file = dir.path() / "report.log";
        std::ofstream(file) << "the older report\n";
        fs::permissions(file, fs::perms::owner_read);
        WholeFileCalls calls = mode.calls;
        calls.chmod = [real = calls.chmod, first = true](int fd, mode_t permissions) mutable {
            if (std::exchange(first, false))
                return real(fd, permissions);
            errno = EPERM;
            return -1;
        };
        EXPECT_EQ(failureOf(file, "the new report\n", calls),
                  "Cannot write \"" + file.string() + "\": " + std::generic_category().message(EPERM))
            << mode.name;
        EXPECT_EQ(readBytes(file), "the new report\n") << mode.name;
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"report.log"}) << mode.name;
    }

    // A file system that keeps nothing to sync for a folder says so with EINVAL: no failure.
    ks::testing::TempDir dir;
    ks::writeFileWhole(dir.path() / "report.log", "x", ks::testing::failingAt(FileStep::folderSync, EINVAL));
    EXPECT_EQ(readBytes(dir.path() / "report.log"), "x");
}

// A process killed mid-write (kill -9, a crash, a power cut) leaves the older file as it was. An
// unnamed temporary goes with the process; a named one stays behind, and the next write of that
// file, or of one whose name the writer owns (a report of a later run), removes it. So does it
// where the killed write replaced a read-only file: its temporary was still the writer's to remove.
TEST(WriteFileWhole, WhatAWriteKilledMidwayLeftIsGoneAfterTheNextWrite)
{
    struct Case
    {
        Mode mode;
        FileStep step;
        bool readOnly;
        bool leavesTemporary;
    };
    const Mode unnamed = modes()[0];
    const Mode named = modes()[1];
    const Case cases[] = {
        {unnamed, FileStep::laterWrite, false, false},
        {unnamed, FileStep::rename, false, true}, // the moment in which it replaces the older file
        {unnamed, FileStep::rename, true, true},
        {named, FileStep::laterWrite, false, true},
        {named, FileStep::laterWrite, true, true},
        {named, FileStep::rename, false, true},
        {named, FileStep::rename, true, true},
    };
    const std::string earlier = "report_2025-01-07_10-50-00-000.log";
    const std::string later = "report_2025-01-07_10-56-09-123.log";
    const ks::OwnFileNames reportsOfItsForm = [&](std::string_view name) { return ks::sameButForDigits(name, later); };
    for (const Case& c : cases) {
        const std::string what = std::string(c.mode.name) + ", " + toString(c.step) + (c.readOnly ? ", read-only" : "");
        ks::testing::TempDir dir;
        if (c.mode.unnamed && !offersUnnamedFiles(dir.path())) {
            ADD_FAILURE() << "the temporary folder's file system offers no unnamed files";
            continue;
        }
        const fs::path file = dir.path() / earlier;
        std::ofstream(file) << "the older report\n";
        if (c.readOnly)
            fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
        EXPECT_EXIT(ks::writeFileWhole(file, std::string(100000, 'n'), ks::testing::killedAt(c.step, c.mode.calls)),
                    ::testing::KilledBySignal(SIGKILL), "")
            << what;
        const std::vector<std::string> left = namesIn(dir.path());
        ASSERT_EQ(left.size(), c.leavesTemporary ? 2u : 1u) << what;
        if (c.leavesTemporary) {
            EXPECT_TRUE(isTemporaryOf(left[0], earlier)) << left[0];
        }

        ks::writeFileWhole(dir.path() / later, "the next report\n", WholeFileCalls::system(), reportsOfItsForm);
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{earlier, later})) << what;
        EXPECT_EQ(readBytes(file), "the older report\n") << what;
    }

    // Without a word from the caller, a write owns the temporaries of its own file only.
    ks::testing::TempDir dir;
    EXPECT_EXIT(ks::writeFileWhole(dir.path() / earlier, "x", ks::testing::killedAt(FileStep::firstWrite, named.calls)),
                ::testing::KilledBySignal(SIGKILL), "");
    ks::writeFileWhole(dir.path() / later, "the next report\n");
    EXPECT_EQ(namesIn(dir.path()).size(), 2u);
    ks::writeFileWhole(dir.path() / earlier, "again\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{earlier, later}));
}

// The folders whose file systems the clean-up is tried on: the temporary folder's and, where the
// machine has it, the shared-memory one's (tmpfs).
std::vector<fs::path> temporaryFolders()
{
    std::vector<fs::path> folders = {fs::temp_directory_path()};
    if (::access("/dev/shm", W_OK | X_OK) == 0)
        folders.emplace_back("/dev/shm");
    return folders;
}

// What a write removes from its folder: a temporary of its own file or of a name the caller owns
// (here every report of the same form), that a writer killed midway left. Whatever else bears a
// temporary's name stays: another program's or user's file, one that someone holds open under a
// lock, made read-only, or gave a second name; a FIFO is not even opened. Once the holders of the
// locks are gone (a killed process's locks go with it), the next write takes those too.
TEST(WriteFileWhole, TheNextWriteRemovesOnlyTheTemporariesThatAKilledWriterOfItsOwnFilesLeft)
{
    const std::string report = "report_2025-01-07_10-56-09-123.log";
    const auto temporaryOf
        = [](const std::string& file, const char* random) { return "." + file + ".ks-partial-" + random; };
    // What makes a file and what is held of it, by row.
    struct Held
    {
        std::vector<int> fds;
        std::vector<std::unique_ptr<ks::testing::ChildProcess>> children;
        std::vector<int> watches;
    };
    const auto plain = [](const fs::path& path, Held&) {
        std::ofstream(path) << "someone's\n";
        return true;
    };
    const auto readOnly = [&](const fs::path& path, Held& held) {
        plain(path, held);
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
        return true;
    };
    // Any opening of it shows as an event of the watch.
    const auto fifo = [](const fs::path& path, Held& held) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(::inotify_add_watch(watch, path.c_str(), IN_OPEN), 0);
        held.watches.push_back(watch);
        return true;
    };
    const auto underRecordLockOfAnotherProcess = [&](const fs::path& path, Held& held) {
        plain(path, held);
        auto child = std::make_unique<ks::testing::ChildProcess>([path] {
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            struct flock lock = {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0)
                ::_exit(1);
        });
        EXPECT_TRUE(child->ready()) << "the child took no lock";
        held.children.push_back(std::move(child));
        return true;
    };
    // Another part of this program, say. (The clean-up's own close of the file drops such a lock,
    // as POSIX wants: it is the process's.)
    const auto underRecordLockOfThisProcess = [&](const fs::path& path, Held& held) {
        plain(path, held);
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        EXPECT_EQ(::fcntl(fd, F_SETLK, &lock), 0);
        held.fds.push_back(fd);
        return true;
    };
    const auto underOpenFileDescriptionLock = [&](const fs::path& path, Held& held) {
        plain(path, held);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct flock lock = {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
        held.fds.push_back(fd);
        return true;
    };
    // As a living writer holds its temporary.
    const auto underFlock = [&](const fs::path& path, Held& held) {
        plain(path, held);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
        held.fds.push_back(fd);
        return true;
    };
    const auto withSecondName = [&](const fs::path& path, Held& held) {
        plain(path, held);
        fs::create_hard_link(path, path.parent_path() / "second name.txt");
        return true;
    };
    const auto symbolicLink = [&](const fs::path& path, Held& held) {
        plain(path.parent_path() / "linked to.txt", held);
        fs::create_symlink("linked to.txt", path);
        return true;
    };
    const auto folder = [](const fs::path& path, Held&) { return fs::create_directory(path); };
    // A folder both can write to; only root can give a file to another user.
    const auto anotherUsers = [&](const fs::path& path, Held& held) {
        plain(path, held);
        if (::chown(path.c_str(), ::geteuid() + 1, ::getegid()) == 0)
            return true;
        fs::remove(path);
        return false;
    };
    enum Outcome
    {
        removed,
        kept,
        keptWhileHeld,
    };
    struct Row
    {
        const char* what;
        std::string name;
        std::function<bool(const fs::path&, Held&)> make;
        Outcome outcome;
    };
    const Row rows[] = {
        {"a temporary of this report", temporaryOf(report, "Ab3xY1"), plain, removed},
        {"one of an earlier report", temporaryOf("report_2024-12-31_23-59-59-999.log", "abc123"), plain, removed},
        {"one of another file", temporaryOf("thesis.docx", "abc128"), plain, kept},
        {"one of a report of another form", temporaryOf("report_2025-01-07.log", "abc129"), plain, kept},
        {"one letter short", temporaryOf(report, "abc12"), plain, kept},
        {"a letter too many", temporaryOf(report, "abc12_"), plain, kept},
        {"not hidden", temporaryOf(report, "abcdef").substr(1), plain, kept},
        {"no file's name", ".ks-partial-abcdef", plain, kept},
        {"a FIFO", temporaryOf(report, "fifo01"), fifo, kept},
        {"the user's own read-only file", temporaryOf(report, "ronly1"), readOnly, kept},
        {"under a POSIX lock of another process", temporaryOf(report, "posix1"), underRecordLockOfAnotherProcess,
         keptWhileHeld},
        {"under a POSIX lock of this process", temporaryOf(report, "posix2"), underRecordLockOfThisProcess,
         keptWhileHeld},
        {"under an open-file-description lock", temporaryOf(report, "ofd001"), underOpenFileDescriptionLock,
         keptWhileHeld},
        {"under flock", temporaryOf(report, "flock1"), underFlock, keptWhileHeld},
        {"one name of a file with two", temporaryOf(report, "hard01"), withSecondName, kept},
        {"a symbolic link", temporaryOf(report, "link01"), symbolicLink, kept},
        {"a folder", temporaryOf(report, "dir001"), folder, kept},
        {"another user's file", temporaryOf(report, "user01"), anotherUsers, kept},
    };
    const ks::OwnFileNames reportsOfItsForm = [&](std::string_view name) { return ks::sameButForDigits(name, report); };

    for (const fs::path& base : temporaryFolders()) {
        for (const Mode& mode : modes()) {
            const ks::testing::ScopedEnv temporaryFolder("TMPDIR", base.string());
            ks::testing::TempDir dir;
            const std::string where = base.string() + ", " + mode.name;
            Held held;
            for (const Row& row : rows) {
                if (row.make(dir.path() / row.name, held))
                    continue;
                std::cout << "Left out: " << row.what << " (only root can give a file to another user).\n";
            }
            const std::vector<std::string> before = namesIn(dir.path());

            ks::writeFileWhole(dir.path() / report, "the report\n", mode.calls, reportsOfItsForm);
            const std::vector<std::string> after = namesIn(dir.path());
            for (const Row& row : rows) {
                const bool present = std::find(before.begin(), before.end(), row.name) != before.end();
                if (!present)
                    continue;
                const bool left = std::find(after.begin(), after.end(), row.name) != after.end();
                EXPECT_EQ(left, row.outcome != removed) << row.what << ", " << where;
            }
            EXPECT_EQ(after.size(), before.size() + 1 - 2) << where << ": the report in, two temporaries out";
            EXPECT_EQ(readBytes(dir.path() / "second name.txt"), "someone's\n") << where;
            EXPECT_EQ(readBytes(dir.path() / "linked to.txt"), "someone's\n") << where;
            for (const int watch : held.watches) {
                char events[4096];
                EXPECT_LT(::read(watch, events, sizeof events), 0) << "the FIFO was opened, " << where;
                ::close(watch);
            }

            held.children.clear();
            for (const int fd : held.fds)
                ::close(fd);
            ks::writeFileWhole(dir.path() / report, "the report\n", mode.calls, reportsOfItsForm);
            const std::vector<std::string> last = namesIn(dir.path());
            for (const Row& row : rows) {
                const bool wasLeft = std::find(after.begin(), after.end(), row.name) != after.end();
                const bool left = std::find(last.begin(), last.end(), row.name) != last.end();
                if (wasLeft) {
                    EXPECT_EQ(left, row.outcome == kept) << row.what << ", once released, " << where;
                }
            }
        }
    }
}

// The name of a temporary may go to another file while the clean-up looks at it (a user moving a
// file in): after it was found and before it is opened, or after the checks and before its
// removal. That file stays.
TEST(WriteFileWhole, TheCleanUpRemovesNoFileButTheOneItChecked)
{
    enum Moment
    {
        atOpen,
        atLock,
    };
    struct Case
    {
        const char* what;
        Moment moment;
        std::function<void(const fs::path&)> make;
        fs::file_type type;
    };
    const auto fifo = [](const fs::path& path) { EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    const auto notes = [](const fs::path& path) { std::ofstream(path) << "the user's notes\n"; };
    const Case cases[] = {
        {"a FIFO, before it is opened", atOpen, fifo, fs::file_type::fifo},
        {"the user's notes, after the checks", atLock, notes, fs::file_type::regular},
    };
    for (const Case& c : cases) {
        ks::testing::TempDir dir;
        const fs::path temporary = dir.path() / ".report.log.ks-partial-Ab3xYz";
        std::ofstream(temporary) << "left by a killed writer\n";
        const fs::path other = dir.path() / "other";
        c.make(other);
        WholeFileCalls calls = WholeFileCalls::system();
        const auto moveIn = [&] {
            if (fs::exists(fs::symlink_status(other)))
                fs::rename(other, temporary);
        };
        if (c.moment == atOpen) {
            calls.open = [real = calls.open, &moveIn, &temporary](const std::string& path, int flags, mode_t mode) {
                if (path == temporary.string())
                    moveIn();
                return real(path, flags, mode);
            };
        } else {
            calls.lock = [real = calls.lock, &moveIn](int fd, int operation) {
                if (operation & LOCK_NB)
                    moveIn();
                return real(fd, operation);
            };
        }
        ks::writeFileWhole(dir.path() / "report.log", "the report\n", calls);
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{".report.log.ks-partial-Ab3xYz", "report.log"}))
            << c.what;
        EXPECT_EQ(fs::symlink_status(temporary).type(), c.type) << c.what;
        if (c.type == fs::file_type::regular) {
            EXPECT_EQ(readBytes(temporary), "the user's notes\n") << c.what;
        }
    }
}

// Another write into the same folder (another thread or process of the program) leaves a write
// under way alone: its temporary is not the other's to remove. And where the other came first and
// removed a new temporary before its writer could lock it, the writer takes another.
TEST(WriteFileWhole, AnotherWriteIntoTheFolderLeavesAWriteUnderWayAlone)
{
    for (const Mode& mode : modes()) {
        ks::testing::TempDir dir;
        const fs::path file = dir.path() / "report.log";
        // Replaced, so that an unnamed temporary too has a name for a moment.
        std::ofstream(file) << "the older report\n";
        WholeFileCalls calls = mode.calls;
        calls.rename = [real = calls.rename, folder = dir.path()](const std::string& from, const std::string& to) {
            // One that owns every name: the lock alone keeps the temporary under way.
            ks::writeFileWhole(folder / "other.log", "another report\n", WholeFileCalls::system(),
                               [](std::string_view) { return true; });
            return real(from, to);
        };
        ks::writeFileWhole(file, "the new report\n", calls);
        EXPECT_EQ(readBytes(file), "the new report\n") << mode.name;
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"other.log", "report.log"})) << mode.name;
    }

    ks::testing::TempDir dir;
    WholeFileCalls calls = ks::testing::withoutUnnamedFiles();
    int created = 0;
    calls.open = [real = calls.open, &created](const std::string& path, int flags, mode_t mode) {
        const int fd = real(path, flags, mode);
        if (fd >= 0 && (flags & O_CREAT) && created++ == 0)
            ::unlink(path.c_str());
        return fd;
    };
    ks::writeFileWhole(dir.path() / "report.log", "the report\n", calls);
    EXPECT_EQ(created, 2);
    EXPECT_EQ(readBytes(dir.path() / "report.log"), "the report\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"report.log"});
}

TEST(WriteFileWhole, OnAFullFileSystemFailsWithNoSpaceAndLeavesNothingBehind)
{
    const ks::testing::FullFileSystem full;
    if (full.unavailable())
        GTEST_SKIP() << *full.unavailable();
    const fs::path file = full.path() / "report.log";
    EXPECT_EQ(failureOf(file, std::string(5000, 'n')),
              "Cannot write \"" + file.string() + "\": No space left on device");
    EXPECT_EQ(namesIn(full.path()), std::vector<std::string>{ks::testing::FullFileSystem::kFiller});
}

// The trial at Start makes the temporary the report's write would make, as it would, and takes it
// away again: a folder that takes files is left exactly as it was.
TEST(CheckFileCanBeCreated, MakesTheWritesTemporaryAndLeavesTheFolderAsItWas)
{
    for (const Mode& mode : modes()) {
        ks::testing::TempDir dir;
        std::ofstream(dir.path() / "report.log") << "an older report";
        std::ofstream(dir.path() / "notes.txt") << "the user's";
        WholeFileCalls calls = mode.calls;
        std::vector<std::string> made;
        calls.open = [real = mode.calls.open, &made](const std::string& path, int flags, mode_t access) {
            const int fd = real(path, flags, access);
            if (fd >= 0)
                made.push_back(path);
            return fd;
        };
        ks::checkFileCanBeCreated(dir.path() / "report.log", calls);
        ASSERT_EQ(made.size(), 1u) << mode.name;
        if (mode.unnamed && offersUnnamedFiles(dir.path()))
            EXPECT_EQ(made[0], dir.path().string()) << "an unnamed file in the folder";
        else
            EXPECT_TRUE(isTemporaryOf(fs::path(made[0]).filename().string(), "report.log")) << made[0];
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"notes.txt", "report.log"})) << mode.name;
        EXPECT_EQ(readBytes(dir.path() / "report.log"), "an older report") << mode.name;
    }
}

// A folder that takes no file fails the trial with the reason the write itself meets; the
// permission bits are not asked (root may write in a folder of mode 555, not on a read-only mount).
TEST(CheckFileCanBeCreated, FailsWhereTheWriteWouldWithItsReason)
{
    for (const Mode& mode : modes()) {
        SCOPED_TRACE(mode.name);
        const auto failure = [&](const fs::path& file, const WholeFileCalls& calls) -> std::error_code {
            try {
                ks::checkFileCanBeCreated(file, calls);
            } catch (const ks::FileWriteException& e) {
                EXPECT_EQ(e.path(), file);
                return e.code();
            }
            return {};
        };
        ks::testing::TempDir dir;
        EXPECT_EQ(failure(dir.path() / "report.log", ks::testing::failingAt(FileStep::open, EDQUOT, mode.calls)),
                  std::error_code(EDQUOT, std::generic_category()));
        EXPECT_EQ(failure(dir.path() / "gone" / "report.log", mode.calls),
                  std::error_code(ENOENT, std::generic_category()));

        const ks::testing::UnwritableFolder unwritable(dir.path());
        if (unwritable.unavailable()) {
            std::cout << "The unwritable folder is left out: " << *unwritable.unavailable() << "\n";
            continue;
        }
        const fs::path file = dir.path() / "report.log";
        EXPECT_EQ(failure(file, mode.calls), std::error_code(unwritable.error(), std::generic_category()));
        EXPECT_EQ(failureOf(file, "the report", mode.calls),
                  "Cannot write \"" + file.string() + "\": " + std::strerror(unwritable.error()))
            << "the write meets the same";
        EXPECT_TRUE(namesIn(dir.path()).empty());
    }
}

// A write of pieces puts parts of an open file back through a buffer of its own; a check before the
// file takes its name sees every byte and may still call the write off, and so may a part that turns
// out shorter than it was: the file stays as it was, and nothing else is left.
TEST(WriteFileWhole, PiecesOfAnOpenFileAreCopiedAndACheckOrAShortPartCallsTheWriteOff)
{
    for (const Mode& mode : modes()) {
        ks::testing::TempDir dir;
        const fs::path file = dir.path() / "prefs.ini";
        const std::string before = "[General]\ntheme.mode=light\nnote=" + std::string(3 << 20, 'x') + "\n";
        std::ofstream(file, std::ios::binary) << before;
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const std::shared_ptr<void> closing(nullptr, [fd](void*) { ::close(fd); });
        const off_t from = 21; // the value "light"
        const off_t to = 26;
        const auto pieces = [&](off_t tail) {
            return std::vector<ks::WholeFilePiece>{ks::WholeFilePiece::partOf(fd, 0, from),
                                                   ks::WholeFilePiece::of("dark"),
                                                   ks::WholeFilePiece::partOf(fd, to, tail)};
        };
        const std::string after = "[General]\ntheme.mode=dark\nnote=" + std::string(3 << 20, 'x') + "\n";

        std::string seen;
        ks::writeFileWhole(
            file,
            ks::WholeFileContent{pieces(static_cast<off_t>(before.size()) - to), 0666,
                                 [&](int written) { seen = readBytes("/proc/self/fd/" + std::to_string(written)); }},
            mode.calls);
        EXPECT_TRUE(seen == after) << mode.name;
        EXPECT_TRUE(readBytes(file) == after) << mode.name;

        const auto refused = [&](off_t tail, std::function<void(int)> check) {
            try {
                ks::writeFileWhole(file, ks::WholeFileContent{pieces(tail), 0666, std::move(check)}, mode.calls);
            } catch (const ks::FileWriteException& e) {
                return e.message();
            } catch (const std::runtime_error& e) {
                return std::string(e.what());
            }
            return std::string("no failure");
        };
        EXPECT_EQ(refused(static_cast<off_t>(after.size()), {}),
                  "Cannot write \"" + file.string() + "\": Input/output error")
            << mode.name << ": a part longer than its file";
        EXPECT_EQ(refused(static_cast<off_t>(after.size()) - to, [](int) { throw std::runtime_error("not as meant"); }),
                  "not as meant")
            << mode.name;
        EXPECT_TRUE(readBytes(file) == after) << mode.name;
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"prefs.ini"}) << mode.name;
    }
}
