#include "ks_platform/write_file_whole.h"

#include "ks_platform/file_write_exception.h"

#include "ks_testing/file_faults.h"
#include "ks_testing/temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

using namespace std::string_literals;
using ks::WholeFileCalls;
using ks::testing::FileStep;

namespace fs = std::filesystem;

namespace
{

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> entries(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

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
        EXPECT_EQ(readAll(file), bytes) << mode.name;
        ks::writeFileWhole(file, "", mode.calls);
        EXPECT_EQ(readAll(file), "") << mode.name;
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"report.log"}) << mode.name;
        EXPECT_EQ(fs::status(file).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << mode.name;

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
        EXPECT_EQ(readAll(target), "the new report\n") << mode.name;
        EXPECT_EQ(readAll(dir.path() / "kept" / "new.log"), "a new file\n") << mode.name;
        EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"kept", "new.log", "report.log"})) << mode.name;
        EXPECT_EQ(entries(dir.path() / "kept"), (std::vector<std::string>{"new.log", "report.log"})) << mode.name;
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
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"folder"}) << mode.name;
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
            EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"report.log"})
                << mode.name << ", " << toString(step);
            EXPECT_TRUE(readAll(file) == (step == FileStep::folderSync ? bytes : "the older report\n"))
                << mode.name << ", " << toString(step);
        }
    }

    // A file system that keeps nothing to sync for a folder says so with EINVAL: no failure.
    ks::testing::TempDir dir;
    ks::writeFileWhole(dir.path() / "report.log", "x", ks::testing::failingAt(FileStep::folderSync, EINVAL));
    EXPECT_EQ(readAll(dir.path() / "report.log"), "x");
}

// A process killed mid-write (kill -9, a crash, a power cut) leaves the older file as it was. An
// unnamed temporary goes with the process; a named one stays behind, and the next write into the
// folder, of whatever file, removes it.
TEST(WriteFileWhole, WhatAWriteKilledMidwayLeftIsGoneAfterTheNextWrite)
{
    struct Case
    {
        Mode mode;
        FileStep step;
        bool leavesTemporary;
    };
    const Mode unnamed = modes()[0];
    const Mode named = modes()[1];
    const Case cases[] = {
        {unnamed, FileStep::laterWrite, false},
        {unnamed, FileStep::rename, true}, // the moment in which it replaces the older file
        {named, FileStep::laterWrite, true},
        {named, FileStep::rename, true},
    };
    for (const Case& c : cases) {
        ks::testing::TempDir dir;
        if (c.mode.unnamed && !offersUnnamedFiles(dir.path())) {
            ADD_FAILURE() << "the temporary folder's file system offers no unnamed files";
            continue;
        }
        const fs::path file = dir.path() / "report.log";
        std::ofstream(file) << "the older report\n";
        EXPECT_EXIT(ks::writeFileWhole(file, std::string(100000, 'n'), ks::testing::killedAt(c.step, c.mode.calls)),
                    ::testing::KilledBySignal(SIGKILL), "")
            << c.mode.name << ", " << toString(c.step);
        const std::vector<std::string> left = entries(dir.path());
        ASSERT_EQ(left.size(), c.leavesTemporary ? 2u : 1u) << c.mode.name << ", " << toString(c.step);
        if (c.leavesTemporary) {
            EXPECT_TRUE(isTemporaryOf(left[0], "report.log")) << left[0];
        }

        ks::writeFileWhole(dir.path() / "next.log", "the next report\n");
        EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"next.log", "report.log"}))
            << c.mode.name << ", " << toString(c.step);
        EXPECT_EQ(readAll(file), "the older report\n");
    }
}

// Only what is plainly a temporary of a killed writer goes: one that a living writer holds, and
// anything that merely looks like one, stays.
TEST(WriteFileWhole, TheNextWriteRemovesNothingButAbandonedTemporaries)
{
    ks::testing::TempDir dir;
    const std::vector<std::string> kept = {
        ".a.log.ks-partial-abc12", // one letter short
        ".a.log.ks-partial-abc12_",
        ".ks-partial-abcdef", // no file's name
        "a.log.ks-partial-abcdef", // not hidden
        "a.log.tdapRz",
        "notes.txt",
    };
    for (const std::string& name : kept)
        std::ofstream(dir.path() / name) << "someone's\n";
    fs::create_directory(dir.path() / ".folder.ks-partial-abcdef");
    std::ofstream(dir.path() / "elsewhere.txt") << "linked to\n";
    fs::create_symlink("elsewhere.txt", dir.path() / ".link.ks-partial-abcdef");
    // Another user's file (a folder both can write to); only root can give a file away.
    const fs::path othersUser = dir.path() / ".others.log.ks-partial-abcdef";
    std::ofstream(othersUser) << "another user's\n";
    const bool othersFile = ::chown(othersUser.c_str(), ::geteuid() + 1, ::getegid()) == 0;
    if (!othersFile) {
        fs::remove(othersUser);
        std::cout << "The row of another user's file is left out: only root can give a file to another user.\n";
    }
    // A write under way elsewhere: its temporary is open and locked.
    const fs::path living = dir.path() / ".b.log.ks-partial-Ab3xYz";
    const int writer = ::open(living.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    ks::writeFileWhole(dir.path() / "report.log", "the report\n");
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(),
                    {".b.log.ks-partial-Ab3xYz", ".folder.ks-partial-abcdef", ".link.ks-partial-abcdef",
                     "elsewhere.txt", "report.log"});
    if (othersFile)
        expected.push_back(othersUser.filename().string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(dir.path()), expected);
    EXPECT_EQ(readAll(dir.path() / "elsewhere.txt"), "linked to\n");

    // Its writer is gone (a killed process's locks go with it).
    ::close(writer);
    ks::writeFileWhole(dir.path() / "report.log", "the report\n");
    expected.erase(std::find(expected.begin(), expected.end(), ".b.log.ks-partial-Ab3xYz"));
    EXPECT_EQ(entries(dir.path()), expected);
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
            ks::writeFileWhole(folder / "other.log", "another report\n");
            return real(from, to);
        };
        ks::writeFileWhole(file, "the new report\n", calls);
        EXPECT_EQ(readAll(file), "the new report\n") << mode.name;
        EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"other.log", "report.log"})) << mode.name;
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
    EXPECT_EQ(readAll(dir.path() / "report.log"), "the report\n");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"report.log"});
}

TEST(WriteFileWhole, OnAFullFileSystemFailsWithNoSpaceAndLeavesNothingBehind)
{
    const ks::testing::FullFileSystem full;
    if (full.unavailable())
        GTEST_SKIP() << *full.unavailable();
    const fs::path file = full.path() / "report.log";
    EXPECT_EQ(failureOf(file, std::string(5000, 'n')),
              "Cannot write \"" + file.string() + "\": No space left on device");
    EXPECT_EQ(entries(full.path()), std::vector<std::string>{ks::testing::FullFileSystem::kFiller});
}
