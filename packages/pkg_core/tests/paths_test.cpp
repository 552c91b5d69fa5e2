#include "pkg_core/exceptions/file_system_exception.h"
#include "pkg_core/extensions/date_time_extension.h"
#include "pkg_core/extensions/file_extension.h"
#include "pkg_core/filesystem/paths.h"

#include "ks_platform/date_time.h"
#include "ks_platform/exception.h"

#include "ks_testing/log_capture.h"
#include "ks_testing/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Paths resolves once per thread: each case runs on a thread of its own.
void onANewThread(const std::function<void()>& body)
{
    std::thread(body).join();
}

std::string failureOfFirstRead()
{
    std::string message;
    onANewThread([&] {
        try {
            ks::Paths::instance();
        } catch (const ks::Exception& error) {
            message = error.message();
        }
    });
    return message;
}

} // namespace

class PathsTest : public ks::testing::TempHomeTest
{ };

TEST_F(PathsTest, ResolvesTheFoldersOfHomeAndLogsEach)
{
    ks::testing::LogCapture capture;
    ks::testing::ScopedEnv tmp("TMPDIR", std::nullopt);
    onANewThread([&] {
        const ks::Paths& paths = ks::Paths::instance();
        EXPECT_EQ(&paths, &ks::Paths::instance());
        EXPECT_EQ(paths.tmp(), fs::path("/tmp"));
        EXPECT_EQ(paths.home(), home.path());
        EXPECT_EQ(paths.documents(), home.documents());
        EXPECT_EQ(paths.downloads(), home.downloads());
        EXPECT_EQ(paths.fonts(), home.path() / ".fonts");
        EXPECT_TRUE(fs::is_directory(paths.fonts()));
        EXPECT_EQ(paths.executable(), fs::canonical("/proc/self/exe").parent_path());
    });
    const std::string root = home.path().string();
    EXPECT_EQ(capture.lines("Paths"),
              (std::vector<std::string>{
                  "CONFIG: tmp: /tmp", "CONFIG: home: " + root, "CONFIG: documents: " + root + "/Documents",
                  "CONFIG: downloads: " + root + "/Downloads", "CONFIG: fonts: " + root + "/.fonts",
                  "CONFIG: executable: " + fs::canonical("/proc/self/exe").parent_path().string()}));
}

TEST_F(PathsTest, MissingDownloadsFailsAndALaterReadSucceedsOnceItExists)
{
    fs::remove(home.downloads());
    onANewThread([&] {
        try {
            ks::Paths::instance();
            ADD_FAILURE() << "no failure";
        } catch (const ks::Exception& error) {
            EXPECT_EQ(error.message(), "Unhandled resolver for 'downloads' folder.");
            EXPECT_EQ(error.toString(), "Exception: Unhandled resolver for 'downloads' folder.");
        }
        fs::create_directory(home.downloads());
        EXPECT_EQ(ks::Paths::instance().downloads(), home.downloads());
    });
}

TEST_F(PathsTest, MissingDocumentsNamesTheHomeFolder)
{
    fs::remove(home.documents());
    EXPECT_EQ(failureOfFirstRead(), "Unhandled resolver for 'documents' folder in " + home.path().string() + ".");
}

TEST_F(PathsTest, WithoutAUsableHomeTheWorkingDirectoryServes)
{
    // TempHome makes its folder the working directory, so ./Documents and ./Downloads exist.
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(), std::optional<std::string>("/nonexistent")}) {
        ks::testing::ScopedEnv unset("HOME", value);
        onANewThread([] {
            EXPECT_EQ(ks::Paths::instance().home(), fs::path("."));
            EXPECT_EQ(ks::Paths::instance().documents(), fs::path("./Documents"));
            EXPECT_EQ(ks::Paths::instance().downloads(), fs::path("./Downloads"));
        });
    }
}

TEST_F(PathsTest, ResolvedPathNormalisesPieces)
{
    const std::pair<const char*, std::string> cases[] = {
        {"/a/b/../c/./d/", "/a/c/d"},
        {"/", "/"},
        {"/../x", "/../x"},
        {"/../../x", "/x"},
        {"/a/,,/b", "/a/,,/b"},
        {"//a///b", "/a/b"},
        {"a/b", home.path().string() + "/a/b"},
        {"../up", home.path().parent_path().string() + "/up"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(ks::resolvedPath(path), fs::path(expected)) << path;
}

TEST(FileExtension, NamesAndExtensions)
{
    const std::pair<fs::path, const char*> changed[] = {
        {ks::changeExtension("/x/report.2025.txt", "log"), "/x/report.2025.log"},
        {ks::changeExtension("/x/report", ".gui"), "/x/report.gui"},
        {ks::changeExtension("report.txt", "log"), "./report.log"},
        {ks::changeExtension("/report.txt", "log"), "/report.log"},
        {ks::changeExtension("/x//y/a.txt", "gui"), "/x//y/a.gui"},
        {ks::withParent("b.txt", "/a/"), "/a/b.txt"},
        {ks::withParent("b.txt", "/a"), "/a/b.txt"},
        {ks::withParent("/b.txt", "/a//"), "/a//b.txt"},
    };
    for (const auto& [actual, expected] : changed)
        EXPECT_EQ(actual, fs::path(expected));

    EXPECT_EQ(ks::getName("C:\\dir\\f.txt"), "f.txt");
    EXPECT_EQ(ks::getName("/dir/f.txt"), "f.txt");
    EXPECT_EQ(ks::getName("f.txt"), "f.txt");
    EXPECT_EQ(ks::getPathSeparator("C:\\dir\\f.txt"), "\\");
    EXPECT_EQ(ks::getPathSeparator("/dir/f.txt"), "/");
}

TEST(FileExtension, DeleteSyncIfExistsDeletesFilesOnly)
{
    ks::testing::TempDir dir;
    const fs::path file = dir.path() / "old.log";
    std::ofstream(file) << "x";
    EXPECT_TRUE(ks::deleteSyncIfExists(file));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(ks::deleteSyncIfExists(file));
    fs::create_directory(dir.path() / "folder");
    EXPECT_FALSE(ks::deleteSyncIfExists(dir.path() / "folder"));
    EXPECT_TRUE(fs::exists(dir.path() / "folder"));
}

TEST(FileExtension, DeleteSyncIfExistsFailsWhenTheFileCannotGo)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root deletes from read-only folders";
    ks::testing::TempDir dir;
    const fs::path locked = dir.path() / "locked";
    fs::create_directory(locked);
    std::ofstream(locked / "f.log") << "x";
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(ks::deleteSyncIfExists(locked / "f.log"), ks::FileSystemException);
    fs::permissions(locked, fs::perms::owner_all);
}

TEST(DateTimeExtension, ToPathSuitableString)
{
    const std::pair<ks::DateTime, const char*> cases[] = {
        {ks::DateTime::local(2025, 1, 7, 10, 56, 9, 123), "2025-01-07_10-56-09-123"},
        {ks::DateTime::local(2025, 3, 14, 9, 5, 7, 250), "2025-03-14_09-05-07-250"},
        {ks::DateTime::local(2025, 1, 7, 10, 56, 9, 123, 456), "2025-01-07_10-56-09-123456"},
        {ks::DateTime::utc(2025, 1, 7, 10, 56, 9), "2025-01-07_10-56-09-000Z"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(ks::toPathSuitableString(value), expected);
}
