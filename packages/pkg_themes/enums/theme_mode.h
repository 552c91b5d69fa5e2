#pragma once

#include <string>

namespace ks
{

// Which of a theme's two theme data the window wears: the system's choice, light or dark.
enum class ThemeMode
{
    system,
    light,
    dark,
};

// "ThemeMode.system", "ThemeMode.light", "ThemeMode.dark"
std::string toString(ThemeMode value);

// "system", "light", "dark": the name stored in the preferences.
std::string nameOf(ThemeMode value);

// The mode of that exact name; any other text fails with
// ArgumentError("Invalid argument (name): No enum value with that name: \"<text>\"").
ThemeMode themeModeByName(const std::string& name);

} // namespace ks
