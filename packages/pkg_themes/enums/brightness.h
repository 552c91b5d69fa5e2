#pragma once

#include <string>

namespace ks
{

// Whether a colour scheme is light (dark text on a light ground) or dark.
enum class Brightness
{
    dark,
    light,
};

// "Brightness.dark", "Brightness.light"
std::string toString(Brightness value);

} // namespace ks
