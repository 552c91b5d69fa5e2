#include "pkg_colors/utils/color_family.h"

#include <gtest/gtest.h>

using ks::ColorFamily;

TEST(ColorFamily, NamesAColourAsAPersonWouldAtAGlance)
{
    const std::pair<const char*, ColorFamily> cases[] = {
        // The feedback overlay's pens, light and dark.
        {"#f44336", ColorFamily::red},
        {"#4caf50", ColorFamily::green},
        {"#2196f3", ColorFamily::blue},
        {"#ffeb3b", ColorFamily::yellow},
        {"#000000", ColorFamily::black},
        {"#ffffff", ColorFamily::white},
        // Greys by their lightness, however faint a tint they carry.
        {"#303030", ColorFamily::black},
        {"#9e9e9e", ColorFamily::grey},
        {"#757575", ColorFamily::grey},
        {"#fafafa", ColorFamily::white},
        // Hues on both sides of the red that wraps round.
        {"#e91e63", ColorFamily::pink},
        {"#ff1100", ColorFamily::red},
        {"#ff9800", ColorFamily::orange},
        {"#795548", ColorFamily::brown},
        {"#fdd835", ColorFamily::yellow},
        {"#8bc34a", ColorFamily::green},
        {"#00bcd4", ColorFamily::cyan},
        {"#3f51b5", ColorFamily::blue},
        {"#90caf9", ColorFamily::blue},
        {"#9c27b0", ColorFamily::purple},
        {"#673ab7", ColorFamily::purple},
        // Too dark for its hue to show.
        {"#1a0000", ColorFamily::black},
    };
    for (const auto& [hex, family] : cases)
        EXPECT_EQ(ks::colorFamilyOf(ks::RGB::fromString(hex)), family) << hex;
}
