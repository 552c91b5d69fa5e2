/*
 * Formats a 32-bit ARGB value as "0x" and eight uppercase hex digits.
 */
#include "ks_testing/color_text.h"

#include <cstdio>

namespace ks::testing
{

std::string hexArgb(std::uint32_t argb)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(argb));
    return text;
}

} // namespace ks::testing
