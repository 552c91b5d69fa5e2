#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ks::testing
{

// An ARGB colour value as "0xAARRGGBB", the way tests write expected colours.
std::string hexArgb(std::uint32_t argb);

// A colour as "0xAARRGGBB", or "absent" when an optional one is empty. The colour type brings its
// own toArgb(color) in its namespace (found by argument-dependent lookup), so this support needs no
// colour library of its own.
template <class Color>
std::string hex(const Color& color)
{
    return hexArgb(toArgb(color));
}

template <class Color>
std::string hex(const std::optional<Color>& color)
{
    return color ? hex(*color) : "absent";
}

} // namespace ks::testing
