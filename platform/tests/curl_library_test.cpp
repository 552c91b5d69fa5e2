// libcurl is loaded at the first request; a libcurl that cannot serve is refused with a clear error
// and not kept.

#include "ks_platform/process.h"

#include "ks_testing/temp_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

TEST(CurlLibrary, ALibcurlThatLacksAFunctionIsRefusedAndUnloaded)
{
    // The programs the test starts inherit it.
    const ks::testing::ScopedEnv path("LD_LIBRARY_PATH", std::string(FAKE_CURL_DIRECTORY));
    const ks::ProcessResult result = ks::runProcess(CURL_LIBRARY_PROBE, {}, std::chrono::seconds(30));
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput,
              "libcurl lacks the function curl_easy_getinfo (libcurl 7.85 or later is needed).\nclosed\n");
}
