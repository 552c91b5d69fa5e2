/*
 * Checks how ks::stringFromEnvironment and ks::kPubHostedUrl pick the publishing address. The
 * ks_build.env file nearest above the working directory is read as JSON, and a usable PUBLISH_TO
 * member in it wins; otherwise ks::build::kPublishTo stands. Each test runs in a fresh temporary
 * folder with a/b below it as the working directory, so files written to nested() or parent() are
 * the only ones found.
 */
#include "pkg_core/utils/environment.h"

#include "build_settings.h"
#include "ks_platform/format_exception.h"

#include "ks_testing/log_capture.h"
#include "ks_testing/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace
{

// A working directory two levels below a temporary folder.
class EnvironmentTest : public ::testing::Test
{
protected:
    EnvironmentTest()
        : m_previous(fs::current_path())
    {
        fs::create_directories(nested());
        fs::current_path(nested());
    }
    // The body runs before m_dir is destroyed, so the old directory is back before the temporary
    // folder is removed; without it the next test would start in a deleted folder.
    ~EnvironmentTest() override { fs::current_path(m_previous); }

    fs::path nested() const { return m_dir.path() / "a" / "b"; }
    fs::path parent() const { return m_dir.path() / "a"; }
    void write(const fs::path& folder, const std::string& text) const
    {
        // The stream is a temporary, so the file is replaced and closed by the end of this
        // statement, before the code under test reads it.
        std::ofstream(folder / "ks_build.env") << text;
    }

private:
    ks::testing::TempDir m_dir;
    fs::path m_previous;
};

} // namespace

TEST_F(EnvironmentTest, WithoutAFileTheBuildSettingStands)
{
    EXPECT_EQ(ks::stringFromEnvironment(), ks::build::kPublishTo);
}

TEST_F(EnvironmentTest, TheNearestFileGivesTheAddress)
{
    write(parent(), R"({"PUBLISH_TO":"https://packages.example.invalid/repo","OTHER":1})");
    EXPECT_EQ(ks::stringFromEnvironment(), "https://packages.example.invalid/repo");
    std::string perThread;
    // A fresh thread reads the file for itself and finds the same address.
    std::thread([&] { perThread = ks::kPubHostedUrl(); }).join();
    EXPECT_EQ(perThread, "https://packages.example.invalid/repo");

    // The nearer file is taken even though it lacks PUBLISH_TO, so the parent's address no longer
    // counts and the build setting returns.
    write(nested(), R"({"OTHER":1})");
    EXPECT_EQ(ks::stringFromEnvironment(), ks::build::kPublishTo);
}

TEST_F(EnvironmentTest, OnlyAbsoluteHttpAddressesWithAHostAreTaken)
{
    const std::pair<const char*, bool> cases[] = {
        {R"("http://localhost:8080")", true},
        {R"("HTTPS://user@host.invalid/path?q#f")", true},
        {R"("https://[::1]:9000")", true},
        {R"("ftp://host.invalid")", false},
        {R"("host.invalid")", false},
        {R"("https://")", false},
        {R"("http:///path")", false},
        {R"("https://host .invalid")", false},
        {R"("")", false},
        {"5", false},
        {"null", false},
    };
    for (const auto& [value, taken] : cases) {
        write(nested(), std::string(R"({"PUBLISH_TO":)") + value + "}");
        ks::testing::LogCapture capture;
        const std::string address = ks::stringFromEnvironment();
        if (taken) {
            // The case holds the value as a JSON string literal, so the address is wrapped in
            // quotes before comparing.
            EXPECT_EQ("\"" + address + "\"", value);
            EXPECT_TRUE(capture.records().empty());
        } else {
            EXPECT_EQ(address, ks::build::kPublishTo) << value;
            const auto lines = capture.lines("Environment");
            ASSERT_EQ(lines.size(), 1u) << value;
            EXPECT_NE(lines[0].find("WARNING: Ignoring PUBLISH_TO of " + (nested() / "ks_build.env").string()),
                      std::string::npos)
                << lines[0];
        }
    }
}

TEST_F(EnvironmentTest, AFileThatIsNoJsonObjectFailsAndIsReadAgainLater)
{
    for (const char* text : {"{bad", "[1]", ""}) {
        write(nested(), text);
        EXPECT_THROW(ks::stringFromEnvironment(), ks::FormatException) << text;
    }
    std::thread([&] {
        // The failure is not kept: once the file is rewritten, the same thread reads the new
        // address.
        EXPECT_THROW(ks::kPubHostedUrl(), ks::FormatException);
        write(nested(), R"({"PUBLISH_TO":"https://later.invalid"})");
        EXPECT_EQ(ks::kPubHostedUrl(), "https://later.invalid");
    }).join();
}
