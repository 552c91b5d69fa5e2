#pragma once

#include "ks_platform/arg_parser.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ks
{
class Configuration;
struct LogRecord;
} // namespace ks

namespace korvel
{

class ApiLevelRequest;

// What the entry point does before it hands over to the runner frame, in this order:
// registerServices(), initLogging(), initCommandLineArguments(), logConfiguration() and
// logApiLevel(). Answers the exit code when the process is to end here (0 after the help), none
// when the frame is to start; the window is then to open only now that the API-level request has
// ended. With `pending`, the API-level request is not awaited but left under way there (an
// ApiLevelRequest), so that the window can be built meanwhile; its finish() is then what must come
// before the window opens. A command line that the parser rejects fails with an
// ks::ArgParserException, an address that is no URL (or a REST address without a host) with the
// configuration's ks::FormatException; nothing here catches them.
std::optional<int> startUp(const std::vector<std::string>& arguments,
                           std::unique_ptr<ApiLevelRequest>* pending = nullptr);

// Creates the process-wide objects and registers them in the calling thread's service locator, in
// this order: the configuration (useRestForSocket off) as IConfiguration, the application object
// (MyApplicationImpl) as IApplication, the theme model as KSThemeModel, the user model as
// KSApiUserModel, the locale model as KSLocaleModel, the same user model as KSUserModel, the
// socket event-bus shell as VertxEventBus, the local event bus as LocalApiEventBus and again as
// LocalEventBus, and the thread's Tessel. A type that is registered already fails the call at its
// row, leaving the rows before it registered. Answers the configuration.
std::shared_ptr<ks::Configuration> registerServices();

// Discards the toolkit's debug output, sets the root level to WARNING (so INFO lines such as the
// start-up's are not produced) and hands every record but those of "KSLogViewer" to the debug
// output as "<LEVEL>: <time>: <logger>:<message>" (SimpleRunnerStartUp::formatLogLine). This is the frame's set-up: a
// later call, here or in the frame, replaces it instead of adding a second listener.
void initLogging();

// The parser of the application's command line: the flag "help" and the options "rest" (-r) and
// "socket" (-s).
ks::ArgParser commandLineParser();

// Parses `arguments` (the production addresses when there are none) into `configuration`, logs
// "ARGS: [...]" on the logger "Main" and, when "help" is given, the usage. Answers 0 when the
// process is to end because of the help, none otherwise. A rejected command line fails with an
// ks::ArgParserException and leaves the configuration as it was.
std::optional<int> initCommandLineArguments(ks::Configuration& configuration,
                                            const std::vector<std::string>& arguments);

// Logs the connection settings on the logger "Main" at INFO.
void logConfiguration(const ks::Configuration& configuration);

// How long start-up waits at most for the back-end's API level before it gives up on it: the
// window opens only then, so a silent back-end must not keep it away for long.
inline constexpr std::chrono::milliseconds kApiLevelMaxWait{10000};

// Logs the client's API level, asks the back-end for its own ("api/version", through the
// registered configuration) and logs the answer's body, whatever its status, or the failure's
// text. Never fails. Blocks until the request has ended, at most `maxWait`: then the request is
// cancelled and logged as failed. The same as an ApiLevelRequest finished at once.
void logApiLevel(std::chrono::milliseconds maxWait = kApiLevelMaxWait);

// logApiLevel() in two halves: the constructor logs the client's API level and sends the request
// on a thread of its own (the REST address is read here, from the calling thread's configuration);
// finish() waits for its end, at most until `maxWait` after the start, when the request is
// cancelled, and logs the answer or the failure as logApiLevel() does. Meanwhile the calling
// thread is free: start-up builds the window while the back-end answers. Destroying an unfinished
// request cancels it, waits for its thread and logs nothing.
class ApiLevelRequest
{
public:
    explicit ApiLevelRequest(std::chrono::milliseconds maxWait = kApiLevelMaxWait);
    ~ApiLevelRequest();
    ApiLevelRequest(const ApiLevelRequest&) = delete;
    ApiLevelRequest& operator=(const ApiLevelRequest&) = delete;

    // Once; later calls do nothing.
    void finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace korvel
