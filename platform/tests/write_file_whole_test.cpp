#include "ks_platform/write_file_whole.h"

#include "ks_platform/exception.h"

#include "ks_testing/file_faults.h"
#include "ks_testing/temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <vector>

using namespace std::string_literals;
using ks::testing::FailingFileStep;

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

std::string failureOf(const fs::path& path, std::string_view bytes)
{
    try {
        ks::writeFileWhole(path, bytes);
    } catch (const ks::Exception& e) {
        return e.message();
    }
    return "no failure";
}

} // namespace

TEST(WriteFileWhole, WritesExactlyTheBytesAndReplacesALongerFileKeepingItsPermissions)
{
    ks::testing::TempDir dir;
    const fs::path file = dir.path() / "report.log";
    std::ofstream(file) << std::string(1000, 'x');
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string bytes = "a\nb\r\n\xc3\xa9\0z"s;
    ks::writeFileWhole(file, bytes);
    EXPECT_EQ(readAll(file), bytes);
    ks::writeFileWhole(file, "");
    EXPECT_EQ(readAll(file), "");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"report.log"});
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A new file gets what the user's file-creation mask allows.
    const mode_t mask = ::umask(022);
    ks::writeFileWhole(dir.path() / "new.log", "x");
    ::umask(mask);
    EXPECT_EQ(fs::status(dir.path() / "new.log").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// A report or manifest kept elsewhere and linked to (a dotfiles folder, say) gets the new bytes;
// the link is not replaced by a file of its own.
TEST(WriteFileWhole, WritesThroughASymbolicLinkAndKeepsTheLink)
{
    ks::testing::TempDir dir;
    fs::create_directory(dir.path() / "kept");
    const fs::path target = dir.path() / "kept" / "report.log";
    std::ofstream(target) << "the older report\n";
    const fs::path link = dir.path() / "report.log";
    fs::create_symlink(fs::path("kept") / "report.log", link);
    const fs::path dangling = dir.path() / "new.log";
    fs::create_symlink(fs::path("kept") / "new.log", dangling);

    ks::writeFileWhole(link, "the new report\n");
    ks::writeFileWhole(dangling, "a new file\n");

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(readAll(target), "the new report\n");
    EXPECT_EQ(readAll(dir.path() / "kept" / "new.log"), "a new file\n");
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"kept", "new.log", "report.log"}));
    EXPECT_EQ(entries(dir.path() / "kept"), (std::vector<std::string>{"new.log", "report.log"}));
}

TEST(WriteFileWhole, AFailureNamesThePathAndTheReasonAndLeavesNothingBehind)
{
    ks::testing::TempDir dir;
    const fs::path missingFolder = dir.path() / "missing" / "report.log";
    EXPECT_EQ(failureOf(missingFolder, "x").rfind("Cannot write \"" + missingFolder.string() + "\": ", 0), 0u)
        << failureOf(missingFolder, "x");
    EXPECT_GT(failureOf(missingFolder, "x").size(), ("Cannot write \"" + missingFolder.string() + "\": ").size());

    fs::create_directory(dir.path() / "folder");
    const std::string overFolder = failureOf(dir.path() / "folder", "x");
    EXPECT_EQ(overFolder.rfind("Cannot write \"" + (dir.path() / "folder").string() + "\": ", 0), 0u) << overFolder;
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"folder"});
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
}

// Whatever step fails, the older file stays as it was and nothing else is left in the folder.
TEST(WriteFileWhole, AFailureAtAnyStepKeepsTheOlderFileAndLeavesNoTemporaryFile)
{
    using Step = FailingFileStep::Step;
    const std::pair<Step, int> cases[] = {
        {Step::open, EACCES}, {Step::firstWrite, ENOSPC}, {Step::laterWrite, EIO},
        {Step::sync, EIO},    {Step::close, ENOSPC},      {Step::rename, EXDEV},
    };
    for (const auto& [step, error] : cases) {
        ks::testing::TempDir dir;
        const fs::path file = dir.path() / "report.log";
        std::ofstream(file) << "the older report\n";
        const FailingFileStep failing(step, error);
        EXPECT_EQ(failureOf(file, std::string(10000, 'n')),
                  "Cannot write \"" + file.string() + "\": " + std::generic_category().message(error))
            << toString(step);
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"report.log"}) << toString(step);
        EXPECT_EQ(readAll(file), "the older report\n") << toString(step);
    }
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
