/*
 * Prints the command line of a local tool before it runs, for the console log.
 */
#include "pkg_local_services/services/command_echo.h"

#include "ks_platform/console_color.h"

namespace ks
{

void echoCommand(std::ostream& out, const std::string& program, const std::vector<std::string>& arguments)
{
    std::string line = "[PROCESS] " + program;
    for (const auto& argument : arguments)
        line += ' ' + argument;
    // std::endl flushes, so the echo appears before any output the process writes.
    out << coloredText(line, ConsoleColor::yellow) << std::endl;
}

} // namespace ks
