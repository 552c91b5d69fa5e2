/*
 * Reads CSS-like colour texts into RGB and gives RGB its comparison, grey value, contrast choice,
 * text and hash. fromString keeps what lies between the first '(' and the next ')' and splits it
 * at commas. Two or three parts are read as channels. A single part is looked up as a colour name
 * through name2hex, and if no table holds it, it is read as hex by HEX2RGB.
 */
#include "pkg_colors/models/rgb.h"

#include "pkg_colors/colors.h"
#include "pkg_colors/utils/numbers.h"
#include "pkg_core/extensions/string_extension.h"

#include <tuple>
#include <vector>

namespace ks
{

namespace
{

const RGB kTransparent(0, 0, 0, 0);

// 0.01 * 255 in double precision: one unit in the last place above the double nearest 2.55, so
// that 50% gives 128.
constexpr double kPercentFactor = 2.5500000000000003;

// Empty parts are kept, and the text after the last comma is always added: "a,,b" gives three
// parts, and "" gives one empty part.
std::vector<std::string> splitAtCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

// A part with '%' is a share of 255: "50%" gives 50 × kPercentFactor, which rounds to 128. Any
// other part is read as an integer, and 0 when it cannot be read.
std::int64_t channel(const std::string& part)
{
    if (part.find('%') != std::string::npos)
        return roundToInt64(parseDouble(beforeLast(part, "%")).value_or(0.0) * kPercentFactor);
    return parseInteger(part).value_or(0);
}

} // namespace

RGB RGB::fromString(const std::string& input)
{
    if (equalsIgnoreCase(input, "transparent"))
        return kTransparent;
    // Empty input reads as black.
    std::string text = input.empty() ? std::string("rgb(0,0,0)") : input;
    text = beforeFirst(afterFirst(text, "("), ")");

    std::vector<std::string> parts = splitAtCommas(text);
    if (parts.size() == 1) {
        std::string colour = parts.front();
        // The leading '#' is dropped so the name lookup sees the bare text; HEX2RGB accepts it
        // either way.
        if (!colour.empty() && colour.front() == '#')
            colour.erase(0, 1);
        const std::string hex = name2hex(colour);
        // A name found in any table wins over reading the same text as hex.
        return HEX2RGB(hex.empty() ? colour : hex);
    }
    // A missing blue counts as 0; parts after the third (an alpha) are ignored.
    if (parts.size() == 2)
        parts.emplace_back("0");
    return RGB(255, channel(parts[0]), channel(parts[1]), channel(parts[2]));
}

RGB RGB::monochrome() const
{
    // Weights 0.299, 0.587 and 0.114, truncated: pure red gives 76.
    const std::int64_t grey = truncateToInt64(0.299 * static_cast<double>(m_red) + 0.587 * static_cast<double>(m_green)
                                              + 0.114 * static_cast<double>(m_blue));
    return RGB(m_alpha, grey, grey, grey);
}

RGB RGB::mostContrastingBlackOrWhite() const
{
    // A grey up to 160 gets white and a brighter one gets black: pure green, grey 149, gets white.
    return monochrome().red() <= 160 ? RGB(255, 255, 255, 255) : RGB(255, 0, 0, 0);
}

int RGB::compareTo(const RGB& other) const
{
    // The order is red, green, blue and then alpha, unlike the constructor, which takes alpha
    // first.
    const auto order = std::tie(m_red, m_green, m_blue, m_alpha)
        <=> std::tie(other.m_red, other.m_green, other.m_blue, other.m_alpha);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string RGB::toValues() const
{
    // Alpha is left out of the text.
    return std::to_string(m_red) + ", " + std::to_string(m_green) + ", " + std::to_string(m_blue);
}

std::string RGB::toString() const
{
    return "RGB(" + toValues() + ")";
}

std::size_t RGB::hashCode() const
{
    const std::hash<std::int64_t> hash;
    // Built from the same four fields as compareTo, so colours that compare equal hash alike.
    return hash(m_alpha) ^ hash(m_red) ^ hash(m_green) ^ hash(m_blue);
}

} // namespace ks
