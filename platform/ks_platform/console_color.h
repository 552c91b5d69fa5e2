#pragma once

#include <string>
#include <string_view>

namespace ks
{

enum class ConsoleColor
{
    black,
    red,
    green,
    yellow,
    blue,
    magenta,
    cyan,
    white,
};

// The text wrapped in the terminal escape codes that show it in the given foreground colour.
std::string coloredText(std::string_view text, ConsoleColor color);

} // namespace ks
