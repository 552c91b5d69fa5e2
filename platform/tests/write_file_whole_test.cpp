#include "ks_platform_qt/write_file_whole.h"

#include "ks_platform/exception.h"

#include "ks_testing/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace std::string_literals;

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

TEST(WriteFileWhole, WritesExactlyTheBytesAndReplacesALongerFile)
{
    ks::testing::TempDir dir;
    const fs::path file = dir.path() / "report.log";
    std::ofstream(file) << std::string(1000, 'x');
    const std::string bytes = "a\nb\r\n\xc3\xa9\0z"s;
    ks::writeFileWhole(file, bytes);
    EXPECT_EQ(readAll(file), bytes);
    ks::writeFileWhole(file, "");
    EXPECT_EQ(readAll(file), "");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"report.log"});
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
