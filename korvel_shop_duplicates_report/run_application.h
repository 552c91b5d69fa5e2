#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ks
{
struct SimpleRunnerLocalTools;
} // namespace ks

namespace korvel
{

// The exit code of a command line that cannot be used (the usage's EX_USAGE).
inline constexpr int kExitUsage = 64;

// The whole program: makes the application object (unless one exists already, as in tests), names
// the organisation and the application before anything is stored, handles --help and a bad command
// line, runs the start-up and hands over to the runner frame, then runs the event loop until the
// window is closed. Answers the process's exit code.
int runApplication(int argc, char** argv);
// The same with the local tools the window's root asks in place of the process's own (tests).
int runApplication(int argc, char** argv, ks::SimpleRunnerLocalTools localTools);

// What the command line asks before any window: 0 after printing the usage to standard output for
// --help, kExitUsage after printing the problem and the usage to standard error for a command line
// the parser rejects or an address that is no usable URL; none when the program is to start.
std::optional<int> handleCommandLine(const std::vector<std::string>& arguments);

// "Usage: korvel_shop_duplicates_report [options]" and the parser's lines.
std::string usageText();

} // namespace korvel
