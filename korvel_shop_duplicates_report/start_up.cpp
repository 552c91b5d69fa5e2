/*
 * Runs the program's start-up before the window exists: registers the process-wide objects in the
 * calling thread's service locator, sets up logging, parses the command line into the registered
 * configuration and logs the connection settings, then asks the back-end for its API level.
 * Registration must come first, because ApiLevelRequest reads the REST address back from the
 * locator. ApiLevelRequest keeps its state behind a pointer: a future that a stoppable thread
 * fills with the answer's text, a deadline fixed at construction, and a flag that makes finish()
 * run only once.
 */
#include "korvel_shop_duplicates_report/start_up.h"

#include "korvel_shop_duplicates_report/application/my_application_impl.h"

#include "pkg_locale/models/ks_locale_model.h"
#include "pkg_simple_runner/application/simple_runner.h"
#include "pkg_tessel_api/api/tessel.h"
#include "pkg_tessel_api/interfaces/i_configuration.h"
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

#include <future>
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
    // For example, {"--rest=x", "-s", "y"} gives "[--rest=x, -s, y]".
    return "[" + ks::joined(items, ", ") + "]";
}

} // namespace

std::optional<int> startUp(const std::vector<std::string>& arguments, std::unique_ptr<ApiLevelRequest>* pending)
{
    // The configuration is answered and also registered, so later steps and the API-level request
    // read the same object.
    const auto configuration = registerServices();
    initLogging();
    // On help this returns 0 before the settings are logged and before any request is sent; the
    // services stay registered.
    if (const auto exitCode = initCommandLineArguments(*configuration, arguments))
        return exitCode;
    logConfiguration(*configuration);
    // Without `pending`, logApiLevel() blocks here for up to kApiLevelMaxWait.
    if (pending)
        *pending = std::make_unique<ApiLevelRequest>();
    else
        logApiLevel();
    return std::nullopt;
}

std::shared_ptr<ks::Configuration> registerServices()
{
    auto configuration = std::make_shared<ks::Configuration>();
    // logConfiguration() later reports this as "useRestForSocket:   false".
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
    // The same object is registered under two types, so changes made through KSApiUserModel are
    // seen through KSUserModel.
    locator.registerSingleton<ks::KSUserModel>(userModel);
    locator.registerSingleton<ks::VertxEventBus>(std::make_shared<ks::VertxEventBusSTOMP>());
    locator.registerSingleton<ks::LocalApiEventBus>(localEventBus);
    // As with the user model, both lookups reach one bus instance.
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
    // Only options that were actually given go into the map, so a left-out one is absent rather
    // than empty, and the configuration applies its fallback.
    std::map<std::string, std::string> options;
    for (const char* name : {"rest", "socket"}) {
        if (const auto value = results.option(name))
            options[name] = *value;
    }
    configuration.setOptions(std::move(options));

    // The flag is read only after setOptions(), so the configuration is set even when help ends
    // the run.
    const bool help = results.flag("help");
    // This logs the caller's arguments, not the substituted production ones: with none it logs
    // "ARGS: []".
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
    // The temporary is finished at once, so its destructor finds the thread already joined.
    ApiLevelRequest(maxWait).finish();
}

struct ApiLevelRequest::State
{
    // Fixed at construction, so the time spent building the window counts against maxWait.
    std::chrono::steady_clock::time_point deadline;
    std::future<std::string> answer;
    ks::StoppableThread thread;
    bool finished = false;
};

ApiLevelRequest::ApiLevelRequest(std::chrono::milliseconds maxWait)
    : m_state(std::make_unique<State>())
{
    // This line is logged before the address is read, so it appears even when that read fails.
    mainLogger().info("Client API Level:   1");
    m_state->deadline = std::chrono::steady_clock::now() + maxWait;
    // The thread's own locator is empty: the address is read here.
    std::string restUrl;
    try {
        restUrl = ks::ServiceLocator::instance().get<ks::IConfiguration>()->restUrl();
    } catch (const ks::Exception& error) {
        // A failed read leaves the future ready at once with the error's text and starts no
        // thread, so finish() neither waits nor joins.
        std::promise<std::string> failed;
        failed.set_value(error.toString());
        m_state->answer = failed.get_future();
        return;
    }
    std::promise<std::string> promise;
    m_state->answer = promise.get_future();
    m_state->thread = ks::StoppableThread(
        [restUrl = std::move(restUrl)](ks::StopToken stop, std::promise<std::string> answer) {
            try {
                // The promise has been moved into the thread, so only this lambda sets it; every
                // exception caught below also becomes the logged text.
                answer.set_value(ks::ApiVersionService::getApiVersion(restUrl, std::move(stop)).text());
            } catch (const ks::Exception& error) {
                answer.set_value(error.toString());
            } catch (const std::exception& error) {
                answer.set_value(error.what());
            }
        },
        std::move(promise));
}

ApiLevelRequest::~ApiLevelRequest()
{
    // The thread's own destruction cancels the request and waits for it.
}

void ApiLevelRequest::finish()
{
    if (m_state->finished)
        return;
    // The flag is set before the wait, so a second call returns at once, even though a stopped
    // request may still be ending.
    m_state->finished = true;
    // Past the deadline the request is cancelled; the client then ends it at once.
    if (m_state->answer.wait_until(m_state->deadline) != std::future_status::ready)
        m_state->thread.requestStop();
    // After a stop request this waits only until the client has ended the request and the thread
    // has set its failure text.
    const std::string answer = m_state->answer.get();
    // This is not joinable when no thread was started (a failed address read).
    if (m_state->thread.joinable())
        m_state->thread.join();
    // This is logged only here, so a request destroyed without finish() logs nothing.
    mainLogger().info("Server API Level:   " + answer);
}

} // namespace korvel
