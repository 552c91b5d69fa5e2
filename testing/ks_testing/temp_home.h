#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace ks::testing
{

// Points HOME at a new temporary folder holding Downloads/ and Documents/ for the life of the
// object, and changes the working directory into it; XDG_CONFIG_HOME is unset, so the user-folder
// settings are the temporary home's. All are restored afterwards. The standard folders the creating
// thread worked out before are forgotten, at the start and at the end.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path downloads() const { return m_path / "Downloads"; }
    std::filesystem::path documents() const { return m_path / "Documents"; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previousCwd;
    std::optional<std::string> m_previousHome;
    std::optional<std::string> m_previousConfigHome;
};

// A GoogleTest fixture that gives every test its own TempHome.
class TempHomeTest : public ::testing::Test
{
protected:
    TempHome home;
};

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const std::string& name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

// A new empty temporary folder, removed with the object.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace ks::testing
