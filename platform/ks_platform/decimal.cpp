/*
 * Parses decimal text in two stages: a hand-written scan accepts only the grammar the header
 * describes, then strtod_l computes the nearest double under a cached C locale. The scan turns
 * away what strtod would otherwise take, such as leading blanks, hexadecimal, "inf" and "nan".
 * Range errors become signed infinity or signed zero, while subnormal results pass through.
 */
#include "ks_platform/decimal.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>
#if defined(__APPLE__)
#include <xlocale.h>
#endif

namespace ks
{
namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits before and after the point are counted together, so "." alone fails but "1." and ".5"
// pass; an "e" needs at least one exponent digit, so "1e" and "1e+" fail.
bool isDecimalText(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (i == exponentStart)
            return false;
    }
    return i == text.size();
}

// strtod reads the decimal point of the current locale; this one always reads ".".
locale_t cLocale()
{
    // Made once on first use and shared by every later call.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

std::optional<double> parseDecimal(std::string_view text)
{
    if (!isDecimalText(text))
        return std::nullopt;
    // strtod_l needs a null-terminated text, which a string_view does not promise.
    const std::string terminated(text);
    const bool negative = terminated.front() == '-';
    errno = 0;
    char* end = nullptr;
    const double value = strtod_l(terminated.c_str(), &end, cLocale());
    if (end != terminated.c_str() + terminated.size())
        return std::nullopt;
    if (errno == ERANGE) {
        // strtod also flags results in the subnormal range, which are kept as they are.
        if (std::isinf(value))
            return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        if (value == 0)
            return negative ? -0.0 : 0.0;
    }
    return value;
}

} // namespace ks
