/*
 * Tests registerServices and startUp against the process-wide ServiceLocator. A table of rows
 * pairs each type name that start-up registers with a way to pre-register that type and a way to
 * check that it is registered. The fixture empties the locator before and after each test,
 * draining microtasks first and then restoring Qt's default message handler. The order test
 * depends on the locator throwing on a second registration of a type, so pre-registering one row
 * makes registerServices stop exactly there. Other tests check which objects share a registration,
 * that command-line handling ends before any HTTP request, and the sequence of user-model
 * notifications during doAuthenticate.
 */
#include "korvel_shop_duplicates_report/application/my_application_impl.h"
#include "korvel_shop_duplicates_report/start_up.h"

#include "pkg_locale/models/ks_locale_model.h"
#include "pkg_tessel_api/api/tessel.h"
#include "pkg_tessel_api/io/vertx_event_bus_stomp.h"
#include "pkg_themes/models/ks_theme_model.h"
#include "tessel_desktop/core/configuration.h"
#include "tessel_desktop/core/io/local_event_bus.h"
#include "tessel_desktop/core/models/ks_user_model.h"

#include "ks_testing/log_capture.h"
#include "ks_testing/stub_http_server.h"

#include "ks_platform/arg_parser_exception.h"
#include "ks_platform/logger.h"
#include "ks_platform/microtasks.h"
#include "ks_platform/service_locator.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <functional>

using namespace korvel;
using ks::ServiceLocator;

namespace
{

// Each test starts and ends with an empty locator and the toolkit's own debug output.
class StartUpRegistrations : public ::testing::Test
{
protected:
    void SetUp() override { ServiceLocator::instance().reset(); }
    void TearDown() override
    {
        // Pending microtasks run before the locator is emptied, so queued callbacks still find the
        // services registered.
        ks::Microtasks::drain();
        ServiceLocator::instance().reset();
        // Passing nullptr restores Qt's default message handler and undoes any handler that a
        // test's start-up installed.
        qInstallMessageHandler(nullptr);
    }
};

// The type text must equal the name used in the locator's duplicate-registration message.
struct Row
{
    const char* type;
    std::function<void()> registerOther;
    std::function<bool()> isRegistered;
};

// Object defaults to T and is given separately when a base or interface is registered, as with
// IConfiguration and Configuration; registerOther registers a fresh Object under T.
template <class T, class Object = T>
Row row(const char* type)
{
    return {type, [] { ServiceLocator::instance().registerSingleton<T>(std::make_shared<Object>()); },
            [] { return ServiceLocator::instance().isRegistered<T>(); }};
}

// The rows of start-up's registrations, in their order.
std::vector<Row> rows()
{
    // The order must match registerServices, because AreMadeInTheirOrder derives its expectations
    // from these indices.
    return {
        row<ks::IConfiguration, ks::Configuration>("IConfiguration"),
        row<ks::IApplication, MyApplicationImpl>("IApplication"),
        row<ks::KSThemeModel>("KSThemeModel"),
        row<ks::KSApiUserModel>("KSApiUserModel"),
        row<ks::KSLocaleModel>("KSLocaleModel"),
        row<ks::KSUserModel>("KSUserModel"),
        row<ks::VertxEventBus, ks::VertxEventBusSTOMP>("VertxEventBus"),
        row<ks::LocalApiEventBus>("LocalApiEventBus"),
        row<ks::LocalEventBus>("LocalEventBus"),
        row<ks::Tessel>("Tessel"),
    };
}

} // namespace

// A type registered beforehand stops the registrations at its row: the rows before it are made,
// those after it are not; so every row stands in its place.
TEST_F(StartUpRegistrations, AreMadeInTheirOrder)
{
    const auto table = rows();
    for (std::size_t taken = 0; taken < table.size(); ++taken) {
        // Each round starts from an empty locator, so registrations from the previous round cannot
        // trip the duplicate check.
        ServiceLocator::instance().reset();
        table[taken].registerOther();
        try {
            registerServices();
            // Reaching this line means registerServices never met the pre-registered type.
            ADD_FAILURE() << "registered over " << table[taken].type;
        } catch (const ks::Exception& e) {
            EXPECT_EQ(e.message(),
                      std::string("ServiceLocator: type ") + table[taken].type + " is already registered.");
        }
        // Rows up to taken are expected to be registered: earlier ones by registerServices and row
        // taken by registerOther. For example, with taken = 2 (KSThemeModel), rows 0 to 2 are
        // expected and rows 3 to 9 are not.
        for (std::size_t i = 0; i < table.size(); ++i)
            EXPECT_EQ(table[i].isRegistered(), i <= taken)
                << table[i].type << " with " << table[taken].type << " taken";
    }
}

TEST_F(StartUpRegistrations, HoldOneUserModelAndOneLocalBusUnderTwoTypesEach)
{
    const auto configuration = registerServices();
    const auto& locator = ServiceLocator::instance();
    for (const auto& r : rows())
        EXPECT_TRUE(r.isRegistered()) << r.type;

    // registerServices returns the same configuration object that it puts into the locator.
    EXPECT_EQ(locator.get<ks::IConfiguration>(), configuration);
    EXPECT_FALSE(configuration->useRestForSocket());
    EXPECT_NE(std::dynamic_pointer_cast<MyApplicationImpl>(locator.get<ks::IApplication>()), nullptr);
    EXPECT_EQ(locator.get<ks::KSThemeModel>()->theme(), ks::KSTheme::Kestrane);
    // The downcast pointer matching the KSApiUserModel entry shows that a single object is
    // registered under both user-model types; the same holds for the two local buses below.
    EXPECT_EQ(static_cast<ks::KSApiUserModel*>(locator.get<ks::KSUserModel>().get()),
              locator.get<ks::KSApiUserModel>().get());
    EXPECT_TRUE(locator.get<ks::KSUserModel>()->isEmpty());
    EXPECT_EQ(static_cast<ks::LocalApiEventBus*>(locator.get<ks::LocalEventBus>().get()),
              locator.get<ks::LocalApiEventBus>().get());
    EXPECT_NE(std::dynamic_pointer_cast<ks::VertxEventBusSTOMP>(locator.get<ks::VertxEventBus>()), nullptr);
    EXPECT_EQ(locator.get<ks::Tessel>(), ks::Tessel::singleton());
}

// The whole start-up: its INFO lines are not produced once logging is set up, and it asks the
// back-end for its API level before it answers.
TEST_F(StartUpRegistrations, StartUpAsksTheApiLevelQuietly)
{
    ks::testing::StubHttpServer server;
    // One plain-text reply is queued; it serves as the answer to the API-level request.
    server.enqueue(ks::testing::StubReply::text("3", "text/plain; charset=utf-8"));
    ks::testing::LogCapture log;

    // nullopt means that start-up carries on rather than ending with an exit code; --help below
    // yields 0.
    EXPECT_EQ(startUp({"--rest", server.url()}), std::nullopt);
    EXPECT_EQ(ks::Logger::rootLevel(), ks::Level::WARNING);
    // With the root level at WARNING, the INFO lines of the "Main" logger are never recorded.
    EXPECT_TRUE(log.recordsOf("Main").empty());
    const auto requests = server.requests();
    // Exactly one request reached the stub server, and it asked for the API version.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/api/version");
    EXPECT_EQ(ServiceLocator::instance().get<ks::IConfiguration>()->restUrl(), server.url());
}

TEST_F(StartUpRegistrations, HelpOrARejectedCommandLineEndsStartUpBeforeTheRequest)
{
    ks::testing::StubHttpServer server;
    const std::string rest = "--rest=" + server.url();

    EXPECT_EQ(startUp({rest, "--help"}), 0);
    // Tessel is already registered after --help, so the registrations come before the command line
    // ends start-up.
    EXPECT_TRUE(ServiceLocator::instance().isRegistered<ks::Tessel>());

    ServiceLocator::instance().reset();
    // An option that the parser rejects throws instead of returning an exit code.
    EXPECT_THROW(startUp({rest, "--verbose"}), ks::ArgParserException);

    // A REST address without a host fails where the configuration is logged.
    ServiceLocator::instance().reset();
    EXPECT_THROW(startUp({"--rest="}), ks::Exception);
    // None of the three command lines reached the server.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(StartUpRegistrations, DoAuthenticateFillsTheUserModelInOrderAndSwitchesTheTheme)
{
    registerServices();
    const auto& locator = ServiceLocator::instance();
    const auto user = locator.get<ks::KSUserModel>();
    const auto themes = locator.get<ks::KSThemeModel>();

    // What each notification finds: the seven texts and the theme.
    std::vector<std::string> seen;
    // The qualified call selects KSApiUserModel's addListener taking only a callback; each
    // notification records all seven fields and the current theme's name.
    user->KSApiUserModel::addListener([&] {
        seen.push_back(user->sessionId() + "|" + user->userId() + "|" + user->userName() + "|" + user->customerId()
                       + "|" + user->customerName() + "|" + user->realCustomerId() + "|" + user->realCustomerName()
                       + "|" + ks::nameOf(themes->theme()));
    });

    // The expected lines show one notification per field, set in this order: session, user id,
    // user name, customer id, customer name, real customer id and real customer name. The theme
    // changes to Korvel from the real customer id onwards.
    locator.get<ks::IApplication>()->doAuthenticate("#11:0", "korvel", "s-1", "#5:1", "Anna");
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  "s-1|||||||Kestrane",
                  "s-1|#5:1||||||Kestrane",
                  "s-1|#5:1|Anna|||||Kestrane",
                  "s-1|#5:1|Anna|#11:0||||Kestrane",
                  "s-1|#5:1|Anna|#11:0|korvel|||Kestrane",
                  "s-1|#5:1|Anna|#11:0|korvel|#11:0||Korvel",
                  "s-1|#5:1|Anna|#11:0|korvel|#11:0|korvel|Korvel",
              }));

    // A later login overwrites every field; an empty customer name is the maker's own theme.
    seen.clear();
    locator.get<ks::IApplication>()->doAuthenticate("", "", "s-2", "#5:2", "bert");
    // Every setter notifies again even when its value becomes empty, so there are still seven
    // notifications.
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen.back(), "s-2|#5:2|bert|||||Kestrane");
}
