/*
 * Converts ThemeMode to and from text. nameOf maps each mode to its bare name, toString adds the
 * "ThemeMode." prefix to it, and themeModeByName tries the three modes in turn until one's name
 * matches exactly.
 */
#include "pkg_themes/enums/theme_mode.h"

#include "pkg_core/exceptions/argument_error.h"

namespace ks
{

std::string toString(ThemeMode value)
{
    std::string text = "ThemeMode.";
    text += nameOf(value);
    return text;
}

std::string nameOf(ThemeMode value)
{
    switch (value) {
    case ThemeMode::system:
        return "system";
    case ThemeMode::light:
        return "light";
    case ThemeMode::dark:
        return "dark";
    }
    // Reached only for a value outside the three enumerators, such as a cast integer; such a value
    // reads as system.
    return "system";
}

ThemeMode themeModeByName(const std::string& name)
{
    for (const ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark})
        if (nameOf(mode) == name)
            return mode;
    throw ArgumentError("Invalid argument (name): No enum value with that name: \"" + name + "\"");
}

} // namespace ks
