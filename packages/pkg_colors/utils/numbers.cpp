/*
 * Converts between doubles, 64-bit integers and text for colour values. Rounding and truncation
 * clamp into the int64 range. parseInteger reads radixes up to 36 with overflow checks.
 * parseDouble handles NaN and signed Infinity before passing the digits to parseDecimal.
 * doubleToText turns the shortest round-trip scientific digits into fixed or exponent form, chosen
 * by where the decimal point falls.
 */
#include "pkg_colors/utils/numbers.h"

#include "ks_platform/decimal.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ks
{

namespace
{

// 2^63: the first double above the 64-bit range.
constexpr double kTwoPow63 = 9223372036854775808.0;

std::int64_t clampedToInt64(double whole)
{
    if (std::isnan(whole))
        return 0;
    // 2^63 is exactly representable but INT64_MAX is not, so >= catches every double that would
    // overflow the cast. -2^63 itself still converts exactly.
    if (whole >= kTwoPow63)
        return std::numeric_limits<std::int64_t>::max();
    if (whole < -kTwoPow63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(whole);
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // 99 is above any radix up to 36, so a character that is not a digit fails the digit >= radix
    // test.
    return 99;
}

} // namespace

std::int64_t roundToInt64(double value)
{
    return clampedToInt64(std::round(value));
}

std::int64_t truncateToInt64(double value)
{
    return clampedToInt64(std::trunc(value));
}

std::optional<std::int64_t> parseInteger(std::string_view text, int radix)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Accumulate negatively so that the most negative number fits.
    std::int64_t value = 0;
    const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    for (char c : text) {
        const int digit = digitValue(c);
        if (digit >= radix)
            return std::nullopt;
        // For a negative quotient, truncation toward zero rounds up. This rejects exactly the
        // values for which value * radix - digit would fall below the int64 minimum.
        if (value < (lowest + digit) / radix)
            return std::nullopt;
        value = value * radix - digit;
    }
    if (negative)
        return value;
    // The minimum has no positive counterpart, so an unsigned "9223372036854775808" is rejected.
    if (value == lowest)
        return std::nullopt;
    return -value;
}

std::optional<double> parseDouble(std::string_view text)
{
    text = trimmed(text);
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    // The sign is read above: it may stand before "Infinity" too, which parseDecimal does not take.
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        return std::nullopt;
    const std::optional<double> value = parseDecimal(text);
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

std::string doubleToText(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";

    // The shortest round-trip digits, in scientific form: d[.ddd]e[+-]xx.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, result.ptr - buffer);

    std::string sign;
    std::string_view rest = scientific;
    if (rest.front() == '-') {
        sign = "-";
        rest.remove_prefix(1);
    }
    const std::size_t ePos = rest.find('e');
    std::string digits;
    for (char c : rest.substr(0, ePos)) {
        if (c != '.')
            digits += c;
    }
    // The scientific format always writes an 'e', so ePos is a valid position.
    const int exponent = std::stoi(std::string(rest.substr(ePos + 1)));
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1; // position of the decimal point after the first n digits

    std::string text;
    // The branches go by n, the place of the decimal point. For 120, the digits are "12" and the
    // exponent is 2, so n is 3, k <= n, and the text is "120.0". For 1e21, n is 22, which takes
    // the exponent form "1e+21".
    if (k <= n && n <= 21) {
        text = digits + std::string(n - k, '0') + ".0";
    } else if (0 < n && n <= 21) {
        text = digits.substr(0, n) + "." + digits.substr(n);
    } else if (-6 < n && n <= 0) {
        // 0.001 is written as "1e-03", so n is -2 and two zeros follow "0.", giving "0.001". An n
        // of -6 or below, as with 1e-7, takes the exponent form.
        text = "0." + std::string(-n, '0') + digits;
    } else {
        const int e = n - 1;
        text = digits.substr(0, 1);
        if (k > 1)
            text += "." + digits.substr(1);
        text += (e < 0 ? "e-" : "e+") + std::to_string(e < 0 ? -e : e);
    }
    return sign + text;
}

} // namespace ks
