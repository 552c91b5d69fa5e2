#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ks
{

// Hue in degrees, saturation and lightness from 0 to 1. Two values are equal (and hash alike) when
// their hue, saturation and lightness agree to 6 decimals and their alpha is the same.
class HSL
{
public:
    HSL(std::int64_t alpha, double hue, double saturation, double lightness)
        : m_alpha(alpha)
        , m_hue(hue)
        , m_saturation(saturation)
        , m_lightness(lightness)
    { }

    std::int64_t alpha() const { return m_alpha; }
    double hue() const { return m_hue; }
    double saturation() const { return m_saturation; }
    double lightness() const { return m_lightness; }

    // By hue, saturation, lightness (total order of doubles: -0.0 before 0.0, NaN last), then alpha.
    int compareTo(const HSL& other) const;
    // "h, s, l", each the shortest text that reads back as the same double, whole values with ".0".
    std::string toValues() const;
    // "HSL(h, s, l)".
    std::string toString() const;
    std::size_t hashCode() const;

    friend bool operator==(const HSL& a, const HSL& b);

private:
    std::int64_t m_alpha;
    double m_hue;
    double m_saturation;
    double m_lightness;
};

} // namespace ks

template <>
struct std::hash<ks::HSL>
{
    std::size_t operator()(const ks::HSL& hsl) const noexcept { return hsl.hashCode(); }
};
