/*
 * Keeps tests apart from the real user environment. TempHome creates a private temporary folder,
 * points HOME at it, unsets XDG_CONFIG_HOME and moves the working directory there, saving each
 * previous value so the destructor can restore it. ScopedEnv does the same for one variable, and
 * TempDir only owns a folder. TempHome clears Paths' cached folders on entry and exit.
 */
#include "ks_testing/temp_home.h"

#include "pkg_core/filesystem/paths.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace ks::testing
{
namespace
{

// An optional keeps an unset variable apart from one set to an empty string, so restoring brings
// back the right one.
std::optional<std::string> readEnv(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void writeEnv(const std::string& name, const std::optional<std::string>& value)
{
    // nullopt means the variable is unset, rather than set to an empty value.
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

std::filesystem::path makeTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ks-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the folder with owner-only access; on
    // failure it returns null.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    // Returned with symbolic links resolved.
    return std::filesystem::canonical(pattern);
}

} // namespace

// The old working directory and variables are read in the initializer list, before the body
// changes them.
TempHome::TempHome()
    : m_path(makeTempDir())
    , m_previousCwd(std::filesystem::current_path())
    , m_previousHome(readEnv("HOME"))
    , m_previousConfigHome(readEnv("XDG_CONFIG_HOME"))
{
    std::filesystem::create_directory(downloads());
    std::filesystem::create_directory(documents());
    writeEnv("HOME", m_path.string());
    writeEnv("XDG_CONFIG_HOME", std::nullopt);
    std::filesystem::current_path(m_path);
    // Folders this thread worked out under an earlier home are not this one's.
    Paths::forget();
}

TempHome::~TempHome()
{
    std::error_code ignored;
    // Errors are ignored so the destructor cannot throw. The working directory is left before the
    // folder is removed.
    std::filesystem::current_path(m_previousCwd, ignored);
    writeEnv("HOME", m_previousHome);
    writeEnv("XDG_CONFIG_HOME", m_previousConfigHome);
    std::filesystem::remove_all(m_path, ignored);
    Paths::forget();
}

ScopedEnv::ScopedEnv(const std::string& name, const std::optional<std::string>& value)
    : m_name(name)
    , m_previous(readEnv(name))
{
    writeEnv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    writeEnv(m_name, m_previous);
}

TempDir::TempDir()
    : m_path(makeTempDir())
{ }

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace ks::testing
