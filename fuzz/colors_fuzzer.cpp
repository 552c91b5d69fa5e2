// Colour texts: a hex text, a colour name of the tables, "transparent" or "rgb(...)", and the number
// readers behind them. Any text gives a colour; the conversions and the lighter and darker shades
// take any colour; a number read and written reads back as the same number.

#include "fuzz_check.h"

#include "pkg_colors/colors.h"
#include "pkg_colors/utils/numbers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ks::colorsInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks a radix and an amount; the rest is the text.
    const int radix = size > 0 ? 2 + data[0] % 35 : 10;
    const std::int64_t amount = size > 0 ? static_cast<std::int8_t>(data[0]) * 3 : 0;
    const std::string text = size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string();

    const ks::RGB rgb = ks::RGB::fromString(text);
    (void)rgb.toString();
    (void)rgb.monochrome();
    (void)rgb.mostContrastingBlackOrWhite();
    (void)rgb.hashCode();
    const ks::HSL hsl = ks::RGB2HSL(rgb);
    (void)hsl.toString();
    (void)ks::HSL2RGB(hsl);
    (void)ks::darken(rgb, amount);
    (void)ks::lighten(rgb, amount);
    (void)ks::HEX2RGB(text);
    (void)ks::shortHex(text);
    (void)ks::name2hex(text);

    if (const auto number = ks::parseInteger(text, radix); number && radix == 10)
        KS_FUZZ_CHECK(ks::parseInteger(std::to_string(*number)) == number);
    if (const auto real = ks::parseDouble(text); real && !std::isnan(*real)) {
        const auto again = ks::parseDouble(ks::doubleToText(*real));
        KS_FUZZ_CHECK(again && std::memcmp(&*again, &*real, sizeof(double)) == 0);
    }
    return 0;
}
