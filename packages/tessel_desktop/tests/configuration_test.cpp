/*
 * Tests Configuration, which derives the REST address, the socket address and the server name from
 * options. An option that is left out falls back to a build-setting host. For each test the
 * fixture registers a fresh KSApiUserModel in the service locator, because the socket address
 * takes its query from that model's session id. The cases cover defaults, normal forms, host
 * extraction and its failures, escaping of the session id, and a clone read on another thread.
 */
#include "tessel_desktop/core/configuration.h"

#include "pkg_tessel_api/models/ks_api_user_model.h"

#include "ks_platform/format_exception.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/uri.h"

#include "build_settings.h"

#include <gtest/gtest.h>

using namespace ks;

namespace
{

// The user model of the test's thread, registered for its length.
class ConfigurationTest : public ::testing::Test
{
protected:
    // Registered so socketUrl() can read this test's session id; TearDown removes it so the next
    // test's model can take its place.
    void SetUp() override { ServiceLocator::instance().registerSingleton<KSApiUserModel>(userModel); }
    void TearDown() override { ServiceLocator::instance().unregister<KSApiUserModel>(); }

    std::shared_ptr<KSApiUserModel> userModel = std::make_shared<KSApiUserModel>();
    Configuration configuration;
};

} // namespace

TEST_F(ConfigurationTest, WithoutOptionsTheTestBackEndIsUsed)
{
    const std::string host = build::kTesselTestHost;
    EXPECT_EQ(configuration.restUrl(), "https://" + host);
    // Ends in "?" with an empty query, because the session id is still empty.
    EXPECT_EQ(configuration.socketUrl(), "wss://" + host + ":8182/stomp?");
    EXPECT_EQ(configuration.servername(), host);
    EXPECT_FALSE(configuration.useRestForSocket());

    // An option left out falls back on its own.
    configuration.setOptions({{"rest", "http://localhost:8080/api"}});
    EXPECT_EQ(configuration.restUrl(), "http://localhost:8080/api");
    EXPECT_EQ(configuration.socketUrl(), "wss://" + host + ":8182/stomp?");
    // Each call replaces every option, so the REST address falls back to the test host again.
    configuration.setOptions({{"socket", "ws://other.invalid/stomp"}});
    EXPECT_EQ(configuration.restUrl(), "https://" + host);
    EXPECT_EQ(configuration.socketUrl(), "ws://other.invalid/stomp?");
}

TEST_F(ConfigurationTest, AddressesAreGivenInTheirNormalForm)
{
    configuration.setOptions(
        {{"rest", "HTTPS://Tessel.Example.INVALID:443"}, {"socket", "wss://h.invalid:8182/stomp?x=1"}});
    // The scheme and host are lower-cased, and the default HTTPS port 443 is dropped.
    EXPECT_EQ(configuration.restUrl(), "https://tessel.example.invalid");
    // The given query "x=1" is replaced by the session id, which is empty here.
    EXPECT_EQ(configuration.socketUrl(), "wss://h.invalid:8182/stomp?");
}

TEST_F(ConfigurationTest, TheServerNameIsTheHostOfTheRestAddress)
{
    // User info, port and path are dropped and the host is lower-cased; an IP address is kept as
    // it is.
    const std::pair<const char*, const char*> cases[] = {
        {"https://tessel.invalid", "tessel.invalid"},
        {"http://tessel.invalid:8080/rest/api", "tessel.invalid"},
        {"http://user@Tessel.invalid:1/", "tessel.invalid"},
        {"http://127.0.0.1:9000", "127.0.0.1"},
    };
    for (const auto& [rest, host] : cases) {
        configuration.setOptions({{"rest", rest}});
        EXPECT_EQ(configuration.servername(), host) << rest;
    }
    configuration.setOptions({{"rest", "tessel.invalid:8080"}});
    // Without a scheme there is no host, so servername() throws.
    EXPECT_THROW(configuration.servername(), FormatException);
    // Cleaning up the path must not turn part of it into a host that the check would accept.
    for (const char* hostless : {"http:/a/..//evil.example/x", "http:a/..///evil.example", "http:///evil.example"}) {
        // Each of these has an empty or missing host. servername() throws, and the normalised REST
        // address keeps an empty host.
        configuration.setOptions({{"rest", hostless}});
        EXPECT_THROW(configuration.servername(), FormatException) << hostless;
        EXPECT_EQ(Uri::parse(configuration.restUrl()).host(), "") << hostless;
    }
    configuration.setOptions({{"rest", "http://tessel.invalid:port/"}});
    // A port that is not a number makes restUrl() itself throw.
    EXPECT_THROW(configuration.restUrl(), FormatException);
}

TEST_F(ConfigurationTest, TheSocketAddressCarriesTheSessionIdAsItsQuery)
{
    configuration.setOptions({{"socket", "wss://h.invalid:8182/stomp"}});
    EXPECT_EQ(configuration.socketUrl(), "wss://h.invalid:8182/stomp?");
    userModel->setSessionId("abc-123");
    EXPECT_EQ(configuration.socketUrl(), "wss://h.invalid:8182/stomp?abc-123");
    userModel->setSessionId("a b#c");
    // The space becomes %20 and '#' becomes %23, so the id stays inside the query.
    EXPECT_EQ(configuration.socketUrl(), "wss://h.invalid:8182/stomp?a%20b%23c");
}

TEST_F(ConfigurationTest, ACopyAnswersTheSameOnAnotherThread)
{
    configuration.setOptions({{"rest", "http://localhost:8080"}});
    // The clone keeps its own options: clearing the original afterwards leaves the copy on
    // localhost.
    const auto copy = configuration.clone();
    configuration.setOptions({});
    std::string restUrl;
    std::thread([&] { restUrl = copy->restUrl(); }).join();
    EXPECT_EQ(restUrl, "http://localhost:8080");
}

TEST(ConfigurationDefaults, TheProductionBackEndIsABuildSetting)
{
    const std::string host = build::kTesselProductionHost;
    EXPECT_EQ(Configuration::productionRestUrl(), "https://" + host);
    EXPECT_EQ(Configuration::productionSocketUrl(), "ws://" + host + "/stomp");
}
