#include "korvel_shop_duplicates_report/start_up.h"

#include "korvel_shop_duplicates_report/application/my_application_impl.h"

#include "pkg_locale/models/ks_locale_model.h"
#include "pkg_simple_runner/application/simple_runner.h"
#include "pkg_tessel_api/api/tessel.h"
#include "pkg_tessel_api/io/vertx_event_bus_stomp.h"
#include "pkg_tessel_api/services/api_version_service.h"
#include "pkg_themes/models/ks_theme_model.h"
#include "tessel_desktop/core/configuration.h"
#include "tessel_desktop/core/io/local_event_bus.h"
#include "tessel_desktop/core/models/ks_user_model.h"

#include "ks_platform/date_time.h"
#include "ks_platform/exception.h"
#include "ks_platform/logger.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/stop_token.h"
#include "ks_platform/string_util.h"

#include <map>

namespace korvel
{
namespace
{

const ks::Logger& mainLogger()
{
    return ks::Logger::get("Main");
}

// "[a, b]", "[]" for none.
std::string listText(const std::vector<std::string>& items)
{
    return "[" + ks::joined(items, ", ") + "]";
}

} // namespace

std::optional<int> startUp(const std::vector<std::string>& arguments)
{
    const auto configuration = registerServices();
    initLogging();
    if (const auto exitCode = initCommandLineArguments(*configuration, arguments))
        return exitCode;
    logConfiguration(*configuration);
    logApiLevel();
    return std::nullopt;
}

std::shared_ptr<ks::Configuration> registerServices()
{
    auto configuration = std::make_shared<ks::Configuration>();
    configuration->setUseRestForSocket(false);
    auto userModel = std::make_shared<ks::KSUserModel>();
    auto localEventBus = std::make_shared<ks::LocalEventBus>();
    auto localeModel = std::make_shared<ks::KSLocaleModel>();

    auto& locator = ks::ServiceLocator::instance();
    locator.registerSingleton<ks::IConfiguration>(configuration);
    locator.registerSingleton<ks::IApplication>(std::make_shared<MyApplicationImpl>());
    locator.registerSingleton<ks::KSThemeModel>(std::make_shared<ks::KSThemeModel>());
    locator.registerSingleton<ks::KSApiUserModel>(userModel);
    locator.registerSingleton<ks::KSLocaleModel>(localeModel);
    locator.registerSingleton<ks::KSUserModel>(userModel);
    locator.registerSingleton<ks::VertxEventBus>(std::make_shared<ks::VertxEventBusSTOMP>());
    locator.registerSingleton<ks::LocalApiEventBus>(localEventBus);
    locator.registerSingleton<ks::LocalEventBus>(localEventBus);
    locator.registerSingleton<ks::Tessel>(ks::Tessel::singleton());
    return configuration;
}

void initLogging()
{
    // The frame's set-up, of the same form: the frame's own call later replaces this one rather than
    // adding a second listener.
    ks::SimpleRunnerStartUp::initLogging();
}

ks::ArgParser commandLineParser()
{
    ks::ArgParser parser;
    parser.addFlag("help", "", "Display help", false, /*negatable=*/false);
    parser.addOption("rest", "r", "url for rest web-service calls");
    parser.addOption("socket", "s", "url for socket connection");
    return parser;
}

std::optional<int> initCommandLineArguments(ks::Configuration& configuration, const std::vector<std::string>& arguments)
{
    const ks::ArgParser parser = commandLineParser();
    // Without arguments the production back-end; with some, an option left out falls back to the
    // test back-end.
    const auto results = parser.parse(
        arguments.empty() ? std::vector<std::string>{"--rest=" + ks::Configuration::productionRestUrl(),
                                                     "--socket=" + ks::Configuration::productionSocketUrl()}
                          : arguments);
    std::map<std::string, std::string> options;
    for (const char* name : {"rest", "socket"}) {
        if (const auto value = results.option(name))
            options[name] = *value;
    }
    configuration.setOptions(std::move(options));

    const bool help = results.flag("help");
    mainLogger().info("ARGS: " + listText(arguments));
    if (help) {
        mainLogger().info("Usage:\n" + parser.usage() + "\n\n");
        return 0;
    }
    return std::nullopt;
}

void logConfiguration(const ks::Configuration& configuration)
{
    const ks::Logger& log = mainLogger();
    log.info("mutable data store: true");
    log.info("restUrl:            " + configuration.restUrl());
    log.info("socketUrl:          " + configuration.socketUrl());
    log.info(std::string("useRestForSocket:   ") + (configuration.useRestForSocket() ? "true" : "false"));
    log.info("folder:             configuration");
    log.info("rootCustomer:       Kestrane");
    log.info("servername:         " + configuration.servername());
}

void logApiLevel(std::chrono::milliseconds maxWait)
{
    const ks::Logger& log = mainLogger();
    log.info("Client API Level:   1");

    // A watchdog cancels the request once the wait is over; it ends at once when the request does.
    ks::StopSource cancel;
    ks::StoppableThread watchdog([&cancel, maxWait](ks::StopToken requestEnded) {
        if (!ks::waitForStop(requestEnded, maxWait))
            cancel.requestStop();
    });

    std::string answer;
    try {
        answer = ks::ApiVersionService::getApiVersion(cancel.token()).text();
    } catch (const ks::Exception& error) {
        answer = error.toString();
    } catch (const std::exception& error) {
        answer = error.what();
    }
    watchdog.requestStop();
    watchdog.join();
    log.info("Server API Level:   " + answer);
}

} // namespace korvel
