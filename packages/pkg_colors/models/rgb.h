#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ks
{

// A colour of 8-bit channels by convention; nothing clamps them (a percentage above 100 gives a
// channel above 255), only the conversion to a toolkit colour keeps the low 8 bits.
class RGB
{
public:
    constexpr RGB(std::int64_t alpha, std::int64_t red, std::int64_t green, std::int64_t blue)
        : m_alpha(alpha)
        , m_red(red)
        , m_green(green)
        , m_blue(blue)
    { }

    // A hex text (with or without "#"), a colour name of the tables, "transparent", or
    // "rgb(r, g, b)" with whole numbers or percentages. Unreadable numbers count as 0.
    static RGB fromString(const std::string& text);

    std::int64_t alpha() const { return m_alpha; }
    std::int64_t red() const { return m_red; }
    std::int64_t green() const { return m_green; }
    std::int64_t blue() const { return m_blue; }

    // The grey of the colour (0.299 R + 0.587 G + 0.114 B, truncated); keeps the alpha.
    RGB monochrome() const;
    // Opaque white when the grey is 160 or less, else opaque black.
    RGB mostContrastingBlackOrWhite() const;

    // By red, green, blue, then alpha.
    int compareTo(const RGB& other) const;
    // "r, g, b" (no alpha).
    std::string toValues() const;
    // "RGB(r, g, b)".
    std::string toString() const;
    std::size_t hashCode() const;

    friend bool operator==(const RGB& a, const RGB& b) = default;

private:
    std::int64_t m_alpha;
    std::int64_t m_red;
    std::int64_t m_green;
    std::int64_t m_blue;
};

} // namespace ks

template <>
struct std::hash<ks::RGB>
{
    std::size_t operator()(const ks::RGB& rgb) const noexcept { return rgb.hashCode(); }
};
