/*
 * Tests ks::Paths, which resolves the home, Downloads, Documents, temporary, fonts and program
 * folders the first time each is asked for on a thread. It logs each at CONFIG once and keeps the
 * results for that thread until ks::Paths::forget. Downloads and the fonts folder are made when
 * missing, Documents is not, and failures surface as ks::Exception or ks::FileSystemException with
 * exact messages. PathsTest supplies a temporary home holding Documents and Downloads. The last
 * tests cover resolvedPath, the file-name helpers and toPathSuitableString.
 */
#include "pkg_core/exceptions/file_system_exception.h"
#include "pkg_core/extensions/date_time_extension.h"
#include "pkg_core/extensions/file_extension.h"
#include "pkg_core/filesystem/paths.h"

#include "ks_platform/date_time.h"
#include "ks_platform/exception.h"

#include "ks_testing/log_capture.h"
#include "ks_testing/temp_home.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Paths resolves once per thread: each case runs on a thread of its own.
void onANewThread(const std::function<void()>& body)
{
    // Joining before return keeps the references the body captured alive and lets its expectations
    // finish within the calling test.
    std::thread(body).join();
}

// The message of the first read of one folder on a new thread; empty when it succeeded.
std::string failureOf(const fs::path& (ks::Paths::*folder)() const)
{
    // Only ks::Exception is caught; on a fresh thread the call is the first read of that folder,
    // so it does the resolving.
    std::string message;
    onANewThread([&] {
        try {
            (ks::Paths::instance().*folder)();
        } catch (const ks::Exception& error) {
            message = error.message();
        }
    });
    return message;
}

std::set<std::string> entriesOf(const fs::path& folder)
{
    // A set makes the comparison independent of the order the directory is listed in.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void writeUserDirs(const fs::path& configHome, const std::string& text)
{
    // The folder is made first so the stream can open the file; each call replaces the earlier
    // settings.
    fs::create_directories(configHome);
    std::ofstream(configHome / "user-dirs.dirs") << text;
}

} // namespace

class PathsTest : public ks::testing::TempHomeTest
{ };

TEST_F(PathsTest, ResolvesEachFolderWhenFirstAskedAndLogsIt)
{
    ks::testing::LogCapture capture;
    // With TMPDIR unset, tmp falls back to /tmp.
    ks::testing::ScopedEnv tmp("TMPDIR", std::nullopt);
    const std::string root = home.path().string();
    onANewThread([&] {
        const ks::Paths& paths = ks::Paths::instance();
        EXPECT_EQ(&paths, &ks::Paths::instance());
        EXPECT_EQ(paths.downloads(), home.downloads());
        // Reading downloads resolves home first and logs both, but nothing else yet.
        EXPECT_EQ(capture.lines("Paths"),
                  (std::vector<std::string>{"CONFIG: home: " + root, "CONFIG: downloads: " + root + "/Downloads"}));
        // A second read is served from what was kept: the full log below has each folder once.
        EXPECT_EQ(paths.downloads(), home.downloads());
        EXPECT_EQ(paths.tmp(), fs::path("/tmp"));
        EXPECT_EQ(paths.home(), home.path());
        EXPECT_EQ(paths.documents(), home.documents());
        // The fonts folder is not made until it is asked for; the next read makes it.
        EXPECT_EQ(entriesOf(home.path()), (std::set<std::string>{"Documents", "Downloads"})) << "no .fonts made";
        EXPECT_EQ(paths.fonts(), home.path() / ".fonts");
        EXPECT_TRUE(fs::is_directory(paths.fonts()));
    });
    EXPECT_EQ(capture.lines("Paths"),
              (std::vector<std::string>{"CONFIG: home: " + root, "CONFIG: downloads: " + root + "/Downloads",
                                        "CONFIG: tmp: /tmp", "CONFIG: documents: " + root + "/Documents",
                                        "CONFIG: fonts: " + root + "/.fonts"}));
}

TEST(Paths, AThreadKeepsItsFoldersUntilTheyAreForgotten)
{
    ks::testing::TempHome first;
    // Without a fixture this runs on the test thread, so this first read is what the rest compare
    // against.
    const fs::path downloads = ks::Paths::instance().downloads();
    EXPECT_EQ(downloads, first.downloads());
    {
        ks::testing::ScopedEnv elsewhere("HOME", first.documents().string());
        // Changing HOME alone changes nothing while the resolved folders are kept; after forget,
        // home is read again from the new value.
        EXPECT_EQ(ks::Paths::instance().downloads(), downloads);
        ks::Paths::forget();
        EXPECT_EQ(ks::Paths::instance().home(), first.documents());
    }
    // A new temporary home forgets them by itself.
    ks::testing::TempHome second;
    EXPECT_EQ(ks::Paths::instance().downloads(), second.downloads());
}

TEST_F(PathsTest, AnEmptyHomeGetsItsDownloadsFolderAndNothingElse)
{
    // Both folders are removed so the home starts empty.
    fs::remove(home.downloads());
    fs::remove(home.documents());
    onANewThread([&] {
        EXPECT_EQ(ks::Paths::instance().downloads(), home.downloads());
        EXPECT_TRUE(fs::is_directory(home.downloads()));
    });
    EXPECT_EQ(entriesOf(home.path()), std::set<std::string>{"Downloads"});

    // Documents is the user's to make: its absence is told, and a later read finds it once made.
    EXPECT_EQ(failureOf(&ks::Paths::documents),
              "Unhandled resolver for 'documents' folder in " + home.path().string() + ".");
    // The failed read made nothing.
    EXPECT_EQ(entriesOf(home.path()), std::set<std::string>{"Downloads"});
    onANewThread([&] {
        // The failure is not kept on this thread: once the folder exists, the same instance finds
        // it.
        EXPECT_THROW(ks::Paths::instance().documents(), ks::Exception);
        fs::create_directory(home.documents());
        EXPECT_EQ(ks::Paths::instance().documents(), home.documents());
    });
}

TEST_F(PathsTest, DownloadsFollowsTheUserFolderSettings)
{
#if defined(__APPLE__)
    GTEST_SKIP() << "macOS keeps Downloads in the home folder";
#endif
    ks::testing::TempDir elsewhere;
    const fs::path root = home.path();
    // $HOME is replaced by the home folder, and blanks before the name and around = are allowed.
    // Of two entries the last counts, with an escaped quote read as a quote. $HOME/ alone means
    // the home itself.
    const struct
    {
        std::string settings;
        fs::path expected;
    } cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n", root / "Fetched"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOWNLOAD_DIR = \"" + (elsewhere.path() / "dl").string() + "\"\n",
         elsewhere.path() / "dl"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/first\"\nXDG_DOWNLOAD_DIR=\"$HOME/Mijn \\\"stukken\\\"\"\n",
         root / "Mijn \"stukken\""},
        {"XDG_DOWNLOAD_DIR=\"$HOME/\"\n", root},
        // Neither $HOME nor an absolute path, or commented out: the default stays.
        {"XDG_DOWNLOAD_DIR=\"Fetched\"\n", root / "Downloads"},
        {"#XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n", root / "Downloads"},
        {"XDG_DOWNLOAD_DIRS=\"$HOME/Fetched\"\n", root / "Downloads"},
    };
    // With Downloads gone, each row also shows that the folder found is made when missing.
    fs::remove(home.downloads());
    for (const auto& [settings, expected] : cases) {
        writeUserDirs(root / ".config", settings);
        // Each row reads the settings on a new thread, since a thread keeps what it found.
        onANewThread([&] {
            EXPECT_EQ(ks::Paths::instance().downloads(), expected) << settings;
            EXPECT_TRUE(fs::is_directory(expected)) << settings;
        });
    }

    // XDG_CONFIG_HOME moves the settings file itself.
    ks::testing::TempDir config;
    writeUserDirs(config.path(), "XDG_DOWNLOAD_DIR=\"$HOME/ViaConfigHome\"\n");
    ks::testing::ScopedEnv configHome("XDG_CONFIG_HOME", config.path().string());
    // XDG_CONFIG_HOME points at a folder with its own user-dirs.dirs, which is read instead of the
    // one under .config.
    onANewThread([&] { EXPECT_EQ(ks::Paths::instance().downloads(), root / "ViaConfigHome"); });
}

TEST_F(PathsTest, ADownloadsFolderThatCannotBeMadeIsNamedWithTheReason)
{
    fs::remove(home.downloads());
    // A plain file where Downloads should be is not replaced by a folder; the message says why.
    std::ofstream(home.downloads()) << "a file, not a folder";
    EXPECT_EQ(failureOf(&ks::Paths::downloads),
              "The Downloads folder " + home.downloads().string() + " cannot be made: it is a file, not a folder.");

#if !defined(__APPLE__)
    // Only the last level is made: a settings entry on a drive that is not there is not built.
    writeUserDirs(home.path() / ".config", "XDG_DOWNLOAD_DIR=\"/nonexistent-drive/Downloads\"\n");
    // The system's message for the missing parent ends the text.
    EXPECT_EQ(failureOf(&ks::Paths::downloads),
              "The Downloads folder /nonexistent-drive/Downloads cannot be made: No such file or directory.");
#endif
}

// What stands where Downloads was once found, when it is found again (at a press of Start): each
// row changes the home after a first read, then asks again on the same thread.
TEST_F(PathsTest, DownloadsIsFoundAgainAndWhatStandsInItsWayIsNamed)
{
    ks::testing::TempDir elsewhere;
    const fs::path downloads = home.downloads();
    const fs::path gone = elsewhere.path() / "Unplugged";
    const fs::path aFile = elsewhere.path() / "notes.txt";
    std::ofstream(aFile) << "a file";
    struct Case
    {
        const char* name;
        // Runs after the first read and before findDownloadsAgain.
        std::function<void()> change;
        // The folder found, or else the reason told, the system's error and the link's target.
        std::optional<fs::path> found;
        std::string reason;
        std::errc error{};
        std::optional<std::string> target;
    };
    const Case cases[] = {
        {"removed", [&] { fs::remove(downloads); }, downloads, "", {}, std::nullopt},
        {"moved by the user-folder settings",
         [&] { writeUserDirs(home.path() / ".config", "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n"); },
         home.path() / "Fetched",
         "",
         {},
         std::nullopt},
        {"a link to a folder",
         [&] {
             fs::remove(downloads);
             fs::create_directory_symlink(elsewhere.path(), downloads);
         },
         downloads,
         "",
         {},
         std::nullopt},
        {"a link that leads nowhere",
         [&] {
             fs::remove(downloads);
             fs::create_directory_symlink(gone, downloads);
         },
         std::nullopt, "it is a link to " + gone.string() + ", which does not exist",
         std::errc::no_such_file_or_directory, gone.string()},
        {"a relative link that leads nowhere",
         [&] {
             // A relative target counts from the folder holding the link, so ../Gone means Gone in
             // the home's parent.
             fs::remove(downloads);
             fs::create_directory_symlink("../Gone", downloads);
         },
         std::nullopt, "it is a link to " + (home.path().parent_path() / "Gone").string() + ", which does not exist",
         std::errc::no_such_file_or_directory, (home.path().parent_path() / "Gone").string()},
        {"a link to a file",
         [&] {
             fs::remove(downloads);
             fs::create_symlink(aFile, downloads);
         },
         std::nullopt, "it is a link to " + aFile.string() + ", which is not a folder", std::errc::not_a_directory,
         aFile.string()},
        {"a link to itself",
         [&] {
             // The link points at itself, so resolving it ends in too many link levels and no
             // target is reported.
             fs::remove(downloads);
             fs::create_symlink(downloads, downloads);
         },
         std::nullopt, "Too many levels of symbolic links", std::errc::too_many_symbolic_link_levels, std::nullopt},
        {"a file in the way",
         [&] {
             fs::remove(downloads);
             std::ofstream(downloads) << "a file, not a folder";
         },
         std::nullopt, "it is a file, not a folder", std::errc::not_a_directory, std::nullopt},
        {"a home that may not be written",
         [&] {
             fs::remove(downloads);
             // The home is made read-only, so Downloads cannot be made in it.
             fs::permissions(home.path(), fs::perms::owner_read | fs::perms::owner_exec);
         },
         std::nullopt, "Permission denied", std::errc::permission_denied, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // root ignores folder permissions, so that row could not fail.
        if (std::string(c.name) == "a home that may not be written" && geteuid() == 0) {
            std::cout << "The row \"" << c.name << "\" is left out: root writes in any folder.\n";
            continue;
        }
        onANewThread([&] {
            const ks::Paths& paths = ks::Paths::instance();
            // The first read must succeed, so the change is what findDownloadsAgain meets.
            ASSERT_EQ(paths.downloads(), downloads);
            c.change();
            if (c.found) {
                EXPECT_EQ(paths.findDownloadsAgain(), *c.found);
                EXPECT_TRUE(fs::is_directory(*c.found));
                // A successful search replaces the kept folder.
                EXPECT_EQ(paths.downloads(), *c.found) << "kept for the reads after it";
                return;
            }
            try {
                paths.findDownloadsAgain();
                ADD_FAILURE() << "found";
            } catch (const ks::FileSystemException& failure) {
                EXPECT_EQ(failure.message(),
                          "The Downloads folder " + downloads.string() + " cannot be made: " + c.reason + ".");
                EXPECT_EQ(failure.path(), downloads.string());
                // The exception carries the system error code, the target when the path is a link,
                // and a flag for a file in the folder's place.
                EXPECT_EQ(failure.osError(), std::make_error_code(c.error));
                EXPECT_EQ(failure.linkTarget(), c.target);
                EXPECT_EQ(failure.fileInPlaceOfFolder(), c.reason == "it is a file, not a folder");
            }
            // After a failed search the old folder is dropped, so plain reads fail too.
            EXPECT_THROW(paths.downloads(), ks::FileSystemException) << "the folder once found is not kept";
        });
        EXPECT_FALSE(fs::exists(gone)) << "nothing is made where a link leads";
        // Permissions come back first so the removals can work; then the settings file and
        // Downloads are reset for the next row. remove_all removes a link itself, not what it
        // leads to.
        fs::permissions(home.path(), fs::perms::owner_all);
        fs::remove(home.path() / ".config" / "user-dirs.dirs");
        fs::remove_all(downloads);
        fs::create_directory(downloads);
    }
}

TEST_F(PathsTest, WithoutAUsableHomeTheWorkingDirectoryServes)
{
    // TempHome makes its folder the working directory, so ./Documents and ./Downloads exist.
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(), std::optional<std::string>("/nonexistent")}) {
        // HOME unset or naming a missing folder both fall back to the working directory, and the
        // folders stay relative to it.
        ks::testing::ScopedEnv unset("HOME", value);
        onANewThread([] {
            EXPECT_EQ(ks::Paths::instance().home(), fs::path("."));
            EXPECT_EQ(ks::Paths::instance().documents(), fs::path("./Documents"));
            EXPECT_EQ(ks::Paths::instance().downloads(), fs::path("./Downloads"));
        });
    }
}

TEST_F(PathsTest, TheProgramsFolderComesFromTheApplication)
{
    // Before a QCoreApplication exists the program folder cannot be found.
    EXPECT_EQ(failureOf(&ks::Paths::executable), "Unhandled resolver for 'executable' folder.");
    // argc and argv must outlive the application, which keeps references to them; argv ends in a
    // null pointer.
    int argc = 1;
    char name[] = "pkg_core_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    onANewThread([&] {
        const fs::path folder = ks::Paths::instance().executable();
        // The folder is the absolute one holding the test binary.
        EXPECT_TRUE(folder.is_absolute()) << folder;
        EXPECT_TRUE(fs::is_regular_file(folder / "pkg_core_tests")) << folder;
    });
}

TEST_F(PathsTest, ResolvedPathNormalisesPieces)
{
    // Dots and repeated slashes are folded and a trailing slash dropped; relative paths are taken
    // against the working directory, which TempHome makes the home.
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
    // changeExtension replaces only the last extension, takes the new one with or without its dot,
    // and gives a bare name a ./ prefix. withParent adds a separator only when the parent does not
    // end in one, and drops the name's leading slash.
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

    // Both backslash and slash separate names; the separator reported is the one the path uses.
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
    // True only when a file was deleted: a missing file or a folder gives false, and the folder
    // stays.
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
    // Without write permission on the folder the file cannot be removed, and the helper throws.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(ks::deleteSyncIfExists(locked / "f.log"), ks::FileSystemException);
    // Owner rights come back so the temporary folder can be removed.
    fs::permissions(locked, fs::perms::owner_all);
}

TEST(DateTimeExtension, ToPathSuitableString)
{
    // Date and time parts are joined by dashes around an underscore, with milliseconds always
    // three digits, microseconds added when given, and Z for UTC.
    const std::pair<ks::DateTime, const char*> cases[] = {
        {ks::DateTime::local(2025, 1, 7, 10, 56, 9, 123), "2025-01-07_10-56-09-123"},
        {ks::DateTime::local(2025, 3, 14, 9, 5, 7, 250), "2025-03-14_09-05-07-250"},
        {ks::DateTime::local(2025, 1, 7, 10, 56, 9, 123, 456), "2025-01-07_10-56-09-123456"},
        {ks::DateTime::utc(2025, 1, 7, 10, 56, 9), "2025-01-07_10-56-09-000Z"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(ks::toPathSuitableString(value), expected);
}
