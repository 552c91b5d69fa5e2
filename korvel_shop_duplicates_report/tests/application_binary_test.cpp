// The real executable, as the system starts it: its command line, its exit codes and what it writes.

#include "korvel_shop_duplicates_report/run_application.h"
#include "korvel_shop_duplicates_report/start_up.h"

#include "tessel_desktop/core/configuration.h"

#include "report_test_support.h"

#include "ks_testing/temp_home.h"

#include "build_settings.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

#include <filesystem>

using namespace korvel::testing;
using ks::testing::TempDir;
using ks::testing::TempHome;
using ks::testing::TesselFixture;
using ks::testing::TesselStubServer;

namespace
{

struct Outcome
{
    // Stays -1 only in an Outcome not filled by runToEnd; runToEnd always overwrites it with what
    // QProcess reports.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A private runtime folder, so that Qt has nothing to say about the environment.
QProcessEnvironment programEnvironment(const TempHome& home, const TempDir& runtime)
{
    // Starts from the test's own environment, so PATH and library paths still reach the program,
    // and only overrides home, display platform and runtime folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString(home.path().string()));
    // The offscreen platform lets the window be created without any display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
    // owner_all is mode 0700, the only mode Qt accepts for XDG_RUNTIME_DIR without printing a
    // warning on standard error, which the tests require to stay empty.
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    return environment;
}

// Runs the executable once with `arguments` and waits for it to end. Each call gets its own home
// and runtime folder; they are removed only after the process has ended and its output has been
// read.
Outcome runToEnd(const QStringList& arguments)
{
    TempHome home;
    TempDir runtime;
    QProcess program;
    program.setProcessEnvironment(programEnvironment(home, runtime));
    program.start(KORVEL_EXECUTABLE, arguments);
    // EXPECT rather than ASSERT, so a hung run still returns whatever it wrote and the caller's
    // checks report it too.
    EXPECT_TRUE(program.waitForFinished(30000)) << "the program ends by itself";
    return {program.exitCode(), program.readAllStandardOutput().toStdString(),
            program.readAllStandardError().toStdString()};
}

// With no newline, find returns npos and substr takes the whole text: "a\nb" gives "a", "abc"
// gives "abc".
std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

} // namespace

TEST(ApplicationBinary, HelpPrintsTheUsageAndEndsWithZero)
{
    for (const char* flag : {"--help", "-r=http://127.0.0.1:9 --help", "--rest=http:/no-host --help"}) {
        const Outcome outcome = runToEnd(QString::fromUtf8(flag).split(' '));
        EXPECT_EQ(outcome.exitCode, 0) << flag;
        // The usage goes to standard output, with nothing on standard error.
        EXPECT_EQ(outcome.out,
                  "Usage: korvel_shop_duplicates_report [options]\n\n"
                  "    --help      Display help\n"
                  "-r, --rest      url for rest web-service calls\n"
                  "-s, --socket    url for socket connection\n")
            << flag;
        EXPECT_EQ(outcome.err, "") << flag;
    }
}

TEST(ApplicationBinary, AnUnusableCommandLineNamesTheProblemAndEndsWith64)
{
    // Each case pairs a command line with the first line it must print on standard error.
    const std::pair<QStringList, std::string> cases[] = {
        {{"--bogus"}, "korvel_shop_duplicates_report: Could not find an option named \"--bogus\"."},
        {{"--no-help"}, "korvel_shop_duplicates_report: Cannot negate option \"help\"."},
        {{"--rest"}, "korvel_shop_duplicates_report: Missing argument for \"rest\"."},
        {{"--rest", "http:/no-host"}, "korvel_shop_duplicates_report: The REST address has no host."},
        {{"--rest", "http://user:pw@127.0.0.1:9/"},
         "korvel_shop_duplicates_report: The address of --rest holds a user name or password; give the address "
         "without them."},
        {{"-s", "ws://user:pw@127.0.0.1/stomp"},
         "korvel_shop_duplicates_report: The address of --socket holds a user name or password; give the address "
         "without them."},
        {{"--rest", "http://127.0.0.1:9/\r\nX-Injected: 1"},
         "korvel_shop_duplicates_report: The address of --rest holds a control character (a line break or a tab)."},
        {{"--rest=http://127.0.0.1:9", "-r", "http://127.0.0.1:10"},
         "korvel_shop_duplicates_report: The option --rest is given more than once."},
        {{"-s", "ws://127.0.0.1/stomp", "--socket=ws://127.0.0.1/stomp"},
         "korvel_shop_duplicates_report: The option --socket is given more than once."},
        {{"--rest", "http://127.0.0.1:0/"},
         "korvel_shop_duplicates_report: The address of --rest names port 0, where no server can be reached."},
        {{"-s", "ws://127.0.0.1:0/stomp"},
         "korvel_shop_duplicates_report: The address of --socket names port 0, where no server can be reached."},
        {{"--rest", "ftp://127.0.0.1/"},
         "korvel_shop_duplicates_report: The address of --rest is not an http or https address."},
        {{"--rest", "http://127.0.0.1:9/a%00b"},
         "korvel_shop_duplicates_report: The address of --rest holds an encoded control character (such as %00)."},
        {{"--rest", "http://127.0.0.1:9/?q=%0d%0aX-Injected:%201"},
         "korvel_shop_duplicates_report: The address of --rest holds an encoded control character (such as %00)."},
        {{"--socket", "ws://127.0.0.1/stomp%7F"},
         "korvel_shop_duplicates_report: The address of --socket holds an encoded control character (such as %00)."},
        // Line separators and C1 controls such as NEL break a line as C0 controls do.
        {{"--rest", "http://127.0.0.1:9/a\u2028b"},
         "korvel_shop_duplicates_report: The address of --rest holds a control character (a line break or a tab)."},
        {{"-s", "ws://127.0.0.1/stomp\u2029"},
         "korvel_shop_duplicates_report: The address of --socket holds a control character (a line break or a tab)."},
        {{"--rest", "http://127.0.0.1:9/a\u0085X-Injected:1"},
         "korvel_shop_duplicates_report: The address of --rest holds a control character (a line break or a tab)."},
        {{"--rest", "http://127.0.0.1:9/a%C2%85b"},
         "korvel_shop_duplicates_report: The address of --rest holds an encoded control character (such as %00)."},
        {{"-s", "ws://127.0.0.1/stomp?q=%e2%80%a8"},
         "korvel_shop_duplicates_report: The address of --socket holds an encoded control character (such as %00)."},
        {{"--rest", "http://127.0.0.1:9/a b"},
         "korvel_shop_duplicates_report: The address of --rest holds a space; write a space in an address as %20."},
        {{"-s", "ws://127.0.0.1/stomp "},
         "korvel_shop_duplicates_report: The address of --socket holds a space; write a space in an address as %20."},
        // Beside a word that is no option, which is taken and sets nothing, a bad address is still refused.
        {{"launcher-word", "--rest", "http://user:pw@127.0.0.1:9/"},
         "korvel_shop_duplicates_report: The address of --rest holds a user name or password; give the address "
         "without them."},
    };
    // Every refused line must give exit code 64, name the problem first, print the usage after it,
    // leave standard output empty and never echo the address.
    for (const auto& [arguments, problem] : cases) {
        const Outcome outcome = runToEnd(arguments);
        EXPECT_EQ(outcome.exitCode, 64) << arguments.join(' ').toStdString();
        EXPECT_EQ(firstLine(outcome.err), problem) << arguments.join(' ').toStdString();
        EXPECT_NE(outcome.err.find("Usage: korvel_shop_duplicates_report [options]"), std::string::npos)
            << "the usage follows the problem";
        EXPECT_EQ(outcome.out, "") << arguments.join(' ').toStdString();
        // Searches all of standard error, not just its first line, for the credentials part of the
        // refused addresses.
        EXPECT_EQ(outcome.err.find("pw@"), std::string::npos) << "the address is never quoted";
    }
}

// What is close to a refused command line but usable goes on to start-up, with the REST address
// that start-up then takes. A word that is no option (a desktop launcher or a script may pass one)
// is taken and sets nothing, also when it looks like an address or an option after "--".
TEST(CommandLine, TakesUsableAddressesAndWordsThatAreNoOption)
{
    // Expected address when only words that are no options are given. The case with no arguments
    // at all expects the production address instead.
    const std::string testRest = "https://" + std::string(ks::build::kTesselTestHost);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--rest", "http://127.0.0.1:9/a%20b%2500"}, "http://127.0.0.1:9/a%20b%2500"},
        {{"-r", "HTTPS://Example.invalid:8443/api"}, "https://example.invalid:8443/api"},
        {{"-s", "wss://127.0.0.1:8182/stomp", "--rest=http://127.0.0.1:1"}, "http://127.0.0.1:1"},
        {{}, ks::Configuration::productionRestUrl()},
        // Characters beyond ASCII that break no line, as they are or encoded.
        {{"-r", "http://127.0.0.1:9/it\u2019s/caf\u00e9"}, "http://127.0.0.1:9/it%E2%80%99s/caf%C3%A9"},
        {{"-r", "http://127.0.0.1:9/it%e2%80%99s%85"}, "http://127.0.0.1:9/it%E2%80%99s%85"},
        {{"launcher-word"}, testRest},
        {{"http://127.0.0.1:9/"}, testRest},
        {{"--rest", "http://127.0.0.1:9", "extra", "words"}, "http://127.0.0.1:9"},
        {{"first", "-r", "http://127.0.0.1:9", "--", "-r", "http://127.0.0.1:10"}, "http://127.0.0.1:9"},
        {{"--", "--rest=http://127.0.0.1:9"}, testRest},
    };
    for (const auto& [arguments, rest] : cases) {
        const std::string label = ::testing::PrintToString(arguments);
        EXPECT_EQ(korvel::handleCommandLine(arguments), std::nullopt) << label;
        ks::Configuration configuration;
        EXPECT_EQ(korvel::initCommandLineArguments(configuration, arguments), std::nullopt) << label;
        EXPECT_EQ(configuration.restUrl(), rest) << label;
    }
}

TEST(ApplicationBinary, StartsAgainstTheBackEndAndOpensItsWindowSilently)
{
    // The stub back end serves the golden fixture, and the program is pointed at it with --rest.
    TesselStubServer backEnd(std::make_shared<TesselFixture>(goldenFixture()));
    TempHome home;
    TempDir runtime;
    QProcess program;
    program.setProcessEnvironment(programEnvironment(home, runtime));
    program.start(KORVEL_EXECUTABLE, {"--rest", QString::fromStdString(backEnd.url())});
    ASSERT_TRUE(program.waitForStarted(10000));

    // The window opens once the API level is known; the program then waits for its user.
    bool asked = false;
    // Polls every 20 ms for up to 20 s. QTest::qWait keeps this process's event loop turning
    // between polls, and the loop stops at the first request the stub counts.
    for (int waited = 0; waited < 20000 && !asked; waited += 20) {
        QTest::qWait(20);
        asked = backEnd.requestCount() > 0;
    }
    EXPECT_TRUE(asked) << "the program asks for the back-end's API level";
    // waitForFinished returning false after 1.5 s means the program is still running.
    EXPECT_FALSE(program.waitForFinished(1500)) << "and keeps running with its window open";

    // terminate asks the program to end. kill follows only if it has not ended after 10 s, so no
    // process outlives the test.
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(10000);
    }
    // Read only after the process has ended, so this covers everything it wrote, including during
    // termination.
    EXPECT_EQ(program.readAllStandardError().toStdString(), "") << "not a word on standard error";
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
}
