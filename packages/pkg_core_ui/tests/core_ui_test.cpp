/*
 * Tests the username fallback order of PlatformUtil, and the fixed order and text form of
 * ViewType.
 */
#include "pkg_core_ui/enums/view_type.h"
#include "pkg_core_ui/utils/platform_util.h"

#include "ks_testing/temp_home.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

// PlatformUtil reads the environment once per thread, so each case reads on a new thread.
std::optional<std::string> usernameOnANewThread()
{
    std::optional<std::string> result;
    // A fresh thread has no cached read, so it sees the variables just set; join() finishes the
    // write before result is returned.
    std::thread([&] { result = ks::PlatformUtil::username(); }).join();
    return result;
}

} // namespace

TEST(PlatformUtil, UsernameFallsBackFromUserToUsernameToPercentUsername)
{
    using Env = std::optional<std::string>;
    struct Case
    {
        Env user, username, percent, expected;
    };
    // Each row drops the first remaining variable, so the rows check each fallback in turn, and
    // with none set the result is no username.
    const Case cases[] = {
        {"jan", "piet", "klaas", "jan"},
        {std::nullopt, "piet", "klaas", "piet"},
        {std::nullopt, std::nullopt, "klaas", "klaas"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ks::testing::ScopedEnv user("USER", c.user);
        ks::testing::ScopedEnv username("USERNAME", c.username);
        ks::testing::ScopedEnv percent("%username%", c.percent);
        EXPECT_EQ(usernameOnANewThread(), c.expected);
    }
}

TEST(ViewType, KeepsItsOrderAndTextForm)
{
    // form must stay 0 because labels render by the value's position.
    EXPECT_EQ(static_cast<int>(ks::ViewType::form), 0);
    EXPECT_EQ(ks::toString(ks::ViewType::form), "ViewType.form");
    EXPECT_EQ(ks::toString(ks::ViewType::table), "ViewType.table");
}
