#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ks
{

// Shows a command before it runs: "[PROCESS] " and its words (the program's full path, then the
// arguments) joined by blanks, in yellow, on a line of its own.
void echoCommand(std::ostream& out, const std::string& program, const std::vector<std::string>& arguments);

} // namespace ks
