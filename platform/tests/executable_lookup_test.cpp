/*
 * Tests splitSearchPath, which splits a colon-separated list and keeps its empty entries. Tests
 * findExecutable, which returns the path in the first listed folder that names a regular
 * executable file, skipping empty and relative folders. Also checks the escape codes coloredText
 * wraps around text.
 */
#include "ks_platform/console_color.h"
#include "ks_platform/executable_lookup.h"
#include "ks_testing/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace
{

// Writes a tiny shell script and then sets its mode, creating the parent folders first.
void writeFile(const fs::path& path, fs::perms permissions)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\nexit 0\n";
    fs::permissions(path, permissions);
}

} // namespace

TEST(ExecutableLookup, SplitsASearchPathKeepingEmptyEntries)
{
    EXPECT_EQ(ks::splitSearchPath("/usr/local/bin:/opt/homebrew/bin"),
              (std::vector<std::string>{"/usr/local/bin", "/opt/homebrew/bin"}));
    // Empty pieces between and after colons are kept, and an empty text gives one empty entry
    // rather than none.
    EXPECT_EQ(ks::splitSearchPath("/a::b:"), (std::vector<std::string>{"/a", "", "b", ""}));
    EXPECT_EQ(ks::splitSearchPath(""), (std::vector<std::string>{""}));
}

TEST(ExecutableLookup, FindsTheFirstRegularExecutableFile)
{
    // The working directory holds a tool too: empty and relative entries must never reach it.
    ks::testing::TempHome cwd;
    const fs::path root = cwd.path();
    const auto exec = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
    // The copies in the root and under rel would be found if an empty, "." or relative entry were
    // searched from the working directory.
    writeFile(root / "tool", exec);
    writeFile(root / "rel" / "tool", exec);
    // Readable but not executable, so it must be passed over.
    writeFile(root / "plain" / "tool", fs::perms::owner_read | fs::perms::owner_write);
    // A directory named tool is not a regular file and must be skipped.
    fs::create_directories(root / "folder" / "tool");
    writeFile(root / "first" / "tool", exec);
    writeFile(root / "second" / "tool", exec);
    fs::create_directories(root / "linked");
    // A symlink to an executable counts, and the link's own path is returned, not its target.
    fs::create_symlink(root / "second" / "tool", root / "linked" / "tool");

    const std::string r = root.string();
    struct Case
    {
        std::vector<std::string> folders;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {{r + "/first", r + "/second"}, r + "/first/tool"},
        {{r + "/missing", r + "/second/", r + "/first"}, r + "/second/tool"},
        {{"", "rel", "./rel", r + "/plain", r + "/folder", r + "/second"}, r + "/second/tool"},
        {{r + "/linked"}, r + "/linked/tool"},
        {{"", "rel", ".", r + "/plain", r + "/folder"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ks::findExecutable("tool", c.folders), c.found) << ::testing::PrintToString(c.folders);

    // A name containing a slash is not resolved through the folders, and an empty name finds
    // nothing.
    EXPECT_EQ(ks::findExecutable("second/tool", {r}), std::nullopt);
    EXPECT_EQ(ks::findExecutable("", {r + "/first"}), std::nullopt);
}

TEST(ConsoleColor, WrapsTextInTheColourEscapes)
{
    EXPECT_EQ(ks::coloredText("[PROCESS] /usr/bin/uname -m", ks::ConsoleColor::yellow),
              "\x1b[33m[PROCESS] /usr/bin/uname -m\x1b[0m");
    EXPECT_EQ(ks::coloredText("x", ks::ConsoleColor::red), "\x1b[31mx\x1b[0m");
}
