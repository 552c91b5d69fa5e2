/*
 * Gives HSL its equality, hash, ordering and text. operator== and hashCode both work on the
 * components rounded to six decimals, so values that compare equal also hash alike. compareTo
 * instead orders the raw doubles by the total order of compareDoubles, so it can tell apart two
 * values that operator== counts as equal.
 */
#include "pkg_colors/models/hsl.h"

#include "pkg_colors/utils/numbers.h"

#include <cmath>

namespace ks
{

namespace
{

double round6(double value)
{
    // 0.1234561 and 0.1234564 both become 0.123456.
    return std::round(value * 1000000.0) / 1000000.0;
}

// The total order of doubles: -0.0 before 0.0, NaN after every number and equal to itself.
int compareDoubles(double a, double b)
{
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    // 0.0 == -0.0 holds, so signbit is what separates them here.
    if (a == b) {
        if (a == 0.0 && std::signbit(a) != std::signbit(b))
            return std::signbit(a) ? -1 : 1;
        return 0;
    }
    // Reached only when at least one side is NaN, since every comparison with NaN is false.
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN && bNaN)
        return 0;
    return aNaN ? 1 : -1;
}

} // namespace

bool operator==(const HSL& a, const HSL& b)
{
    return round6(a.m_hue) == round6(b.m_hue) && round6(a.m_saturation) == round6(b.m_saturation)
        && round6(a.m_lightness) == round6(b.m_lightness) && a.m_alpha == b.m_alpha;
}

std::size_t HSL::hashCode() const
{
    // Hashes what equality compares, so equal values hash alike; adding 0.0 turns -0.0 into 0.0.
    const auto hash = [](double value) { return std::hash<double>()(round6(value) + 0.0); };
    return std::hash<std::int64_t>()(m_alpha) ^ hash(m_hue) ^ hash(m_saturation) ^ hash(m_lightness);
}

int HSL::compareTo(const HSL& other) const
{
    if (const int c = compareDoubles(m_hue, other.m_hue))
        return c;
    if (const int c = compareDoubles(m_saturation, other.m_saturation))
        return c;
    if (const int c = compareDoubles(m_lightness, other.m_lightness))
        return c;
    // Alpha is compared last, only after all three doubles are equal.
    return m_alpha < other.m_alpha ? -1 : (m_alpha > other.m_alpha ? 1 : 0);
}

std::string HSL::toValues() const
{
    return doubleToText(m_hue) + ", " + doubleToText(m_saturation) + ", " + doubleToText(m_lightness);
}

std::string HSL::toString() const
{
    return "HSL(" + toValues() + ")";
}

} // namespace ks
