/*
 * Checks ApplicationImpl's cookie store, which every instance shares, and that its authentication
 * is not implemented.
 */
#include "pkg_simple_runner/application/application_impl.h"

#include "pkg_core/exceptions/not_implemented_exception.h"

#include <gtest/gtest.h>

TEST(ApplicationImpl, CookiesAreThePreferencesAndAnUnknownKeyReadsEmpty)
{
    ks::ApplicationImpl application;
    // A key never set reads as the empty string, not as an error.
    EXPECT_EQ(application.getCookie("cookie.test.never-set"), "");

    application.setCookie("cookie.test.key", "waarde ëen");
    EXPECT_EQ(application.getCookie("cookie.test.key"), "waarde ëen");
    // Another object reads the same store: the cookie lives in the preferences, not in the object.
    EXPECT_EQ(ks::ApplicationImpl().getCookie("cookie.test.key"), "waarde ëen");

    // Setting the empty string leaves the key reading empty, the same as one never set.
    application.setCookie("cookie.test.key", "");
    EXPECT_EQ(application.getCookie("cookie.test.key"), "");
}

TEST(ApplicationImpl, DoAuthenticateIsLeftToTheApplication)
{
    ks::ApplicationImpl application;
    try {
        application.doAuthenticate("#11:0", "Korvel", "s-1", "#5:1", "anna");
        FAIL() << "doAuthenticate returned";
    } catch (const ks::NotImplementedException& e) {
        // The not-implemented exception carries no message of its own.
        EXPECT_FALSE(e.message().has_value());
    }
}
