#include "ks_platform/console_color.h"

namespace ks
{

std::string coloredText(std::string_view text, ConsoleColor color)
{
    // ANSI foreground colours 30 to 37 follow the order of the enumeration.
    const int code = 30 + static_cast<int>(color);
    return "\x1b[" + std::to_string(code) + "m" + std::string(text) + "\x1b[0m";
}

} // namespace ks
