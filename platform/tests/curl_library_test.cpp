// libcurl is loaded at the first request; a libcurl that cannot serve is refused with a clear error
// and not kept.

#include "ks_platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace
{

// Sets an environment variable for the life of the object; the programs the test starts inherit it.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const std::string& value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(CurlLibrary, ALibcurlThatLacksAFunctionIsRefusedAndUnloaded)
{
    const ScopedEnvironment path("LD_LIBRARY_PATH", FAKE_CURL_DIRECTORY);
    const ks::ProcessResult result = ks::runProcess(CURL_LIBRARY_PROBE, {}, std::chrono::seconds(30));
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput,
              "libcurl lacks the function curl_easy_getinfo (libcurl 7.85 or later is needed).\nclosed\n");
}
