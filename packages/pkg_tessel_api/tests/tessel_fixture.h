/*
 * A test base that points the process-wide service locator at a local stub HTTP server. SetUp
 * gives the user model the fixed session id, registers a configuration whose REST address is the
 * stub's URL, and registers that user model; TearDown unregisters both. Tests reach the stub
 * through `server` and can repoint the REST address with useRestUrl.
 */
#pragma once

#include "pkg_tessel_api/interfaces/i_configuration.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"

#include "ks_platform/service_locator.h"

#include "ks_testing/stub_http_server.h"

#include <gtest/gtest.h>

namespace tessel_test
{

// A configuration whose REST address is given.
class FixedConfiguration : public ks::IConfiguration
{
public:
    explicit FixedConfiguration(std::string restUrl)
        : m_restUrl(std::move(restUrl))
    { }
    std::string restUrl() const override { return m_restUrl; }
    // Only the REST address is configurable; the socket address and server name are always empty.
    std::string socketUrl() const override { return {}; }
    std::string servername() const override { return {}; }
    // The clone is a copy of this configuration, so it keeps the same REST address.
    std::shared_ptr<ks::IConfiguration> clone() const override { return std::make_shared<FixedConfiguration>(*this); }

private:
    std::string m_restUrl;
};

// A stub back-end, and the configuration and the session of the test's thread pointing at it.
class TesselTest : public ::testing::Test
{
protected:
    static constexpr const char* kSessionId = "s3ss10n-ID_1";

    void SetUp() override
    {
        userModel->setSessionId(kSessionId);
        useRestUrl(server.url());
        ks::ServiceLocator::instance().registerSingleton<ks::KSApiUserModel>(userModel);
    }

    void TearDown() override
    {
        ks::ServiceLocator::instance().unregister<ks::IConfiguration>();
        ks::ServiceLocator::instance().unregister<ks::KSApiUserModel>();
    }

    void useRestUrl(const std::string& url)
    {
        // Unregistering first lets a test call this again after SetUp to replace the configuration
        // with one for another address.
        ks::ServiceLocator::instance().unregister<ks::IConfiguration>();
        ks::ServiceLocator::instance().registerSingleton<ks::IConfiguration>(std::make_shared<FixedConfiguration>(url));
    }

    ks::testing::StubHttpServer server;
    // The fixture keeps its own pointer to the registered model, so a test can change the model
    // the locator hands out.
    std::shared_ptr<ks::KSApiUserModel> userModel = std::make_shared<ks::KSApiUserModel>();
};

} // namespace tessel_test
