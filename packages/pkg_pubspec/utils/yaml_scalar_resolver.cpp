/*
 * Resolves plain YAML scalars to typed values with hand-written matchers. resolvePlainScalar first
 * checks the null and bool words and sends anything that cannot start a number straight to text.
 * It then tries octal, hexadecimal, decimal integers, reals, infinities and NaN in that order, and
 * falls back to text. resolvesToText repeats the cheap word and first-character checks and
 * resolves in full only a text that could be a number.
 */
#include "pkg_pubspec/utils/yaml_scalar_resolver.h"

#include "ks_platform/decimal.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ks
{

namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips a run of decimal digits; returns where it ends.
std::size_t skipDigits(const std::string& text, std::size_t i)
{
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

// [-+]?[0-9]+ (hand-written: std::regex recurses per character and a long scalar would overflow
// the stack).
bool isDecimal(const std::string& text)
{
    // The text is never empty here: resolvePlainScalar turns the empty text into nothing before
    // any number check.
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::size_t end = skipDigits(text, i);
    return end > i && end == text.size();
}

// [-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?
bool isReal(const std::string& text)
{
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::size_t intEnd = skipDigits(text, i);
    // Either digits come first, optionally followed by a dot and more digits ("1", "1.", "1.5"),
    // or a dot must be followed by at least one digit (".5" matches, "." does not).
    if (intEnd > i) {
        i = intEnd;
        if (i < text.size() && text[i] == '.')
            i = skipDigits(text, i + 1);
    } else {
        if (i >= text.size() || text[i] != '.')
            return false;
        const std::size_t fracEnd = skipDigits(text, i + 1);
        if (fracEnd == i + 1)
            return false;
        i = fracEnd;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        const std::size_t expEnd = skipDigits(text, i);
        // An exponent needs digits, so "1e" and "1e+" are no reals.
        if (expEnd == i)
            return false;
        i = expEnd;
    }
    return i == text.size();
}

bool allDigits(const std::string& text, std::size_t from, int base)
{
    // A prefix with no digits after it, as in "0x", is no number.
    if (from >= text.size())
        return false;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        const bool ok = base == 8 ? (c >= '0' && c <= '7')
                                  : ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
        if (!ok)
            return false;
    }
    return true;
}

// Only called for texts that match the real-number form, which parseDecimal takes whole.
double toReal(const std::string& text)
{
    return parseDecimal(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

YamlValue resolveInteger(const std::string& text, std::size_t digitsFrom, int base)
{
    const char* begin = text.data() + digitsFrom;
    const char* end = text.data() + text.size();
    // Only decimal texts carry a sign: a signed "-0x1" fails every number form and stays a text.
    const bool negative = base == 10 && *begin == '-';
    if (base == 10 && (*begin == '-' || *begin == '+'))
        ++begin;
    std::uint64_t magnitude = 0;
    const auto result = std::from_chars(begin, end, magnitude, base);
    if (result.ec == std::errc()) {
        // Up to the int64 maximum the value is signed, and above it up to the uint64 maximum it is
        // unsigned. A negative value takes int64 down to -2^63: "-9223372036854775808" gives the
        // magnitude 2^63, and 0 - 2^63 wraps to the bit pattern of the int64 minimum.
        if (!negative && magnitude <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return YamlValue::integer(std::int64_t(magnitude), text);
        if (!negative)
            return YamlValue::unsignedInteger(magnitude, text);
        if (magnitude <= std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1)
            return YamlValue::integer(std::int64_t(0 - magnitude), text);
    }
    // Beyond 64 bits: keep the number, as a real.
    double value = 0;
    for (const char* p = begin; p != end; ++p) {
        // Setting bit 0x20 lowercases a hexadecimal letter, so 'F' and 'f' both give 15.
        const int digit = *p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10;
        value = value * base + digit;
    }
    return YamlValue::real(negative ? -value : value, text);
}

bool isNullWord(const std::string& text)
{
    return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
}

bool isTrueWord(const std::string& text)
{
    return text == "true" || text == "True" || text == "TRUE";
}

bool isFalseWord(const std::string& text)
{
    return text == "false" || text == "False" || text == "FALSE";
}

// Every number starts with a sign, a digit or a dot; anything else is a text at once.
bool mayBeNumber(const std::string& text)
{
    const char first = text.front();
    return first == '-' || first == '+' || first == '.' || (first >= '0' && first <= '9');
}

} // namespace

bool resolvesToText(const std::string& text)
{
    if (isNullWord(text) || isTrueWord(text) || isFalseWord(text))
        return false;
    // The rare rest is resolved in full.
    return !mayBeNumber(text) || resolvePlainScalar(text).isText();
}

YamlValue resolvePlainScalar(const std::string& text)
{
    // The empty text counts as a null word, which guards every later front() call.
    if (isNullWord(text))
        return {};
    if (isTrueWord(text))
        return YamlValue::boolean(true);
    if (isFalseWord(text))
        return YamlValue::boolean(false);
    if (!mayBeNumber(text))
        return YamlValue::text(text);

    const char first = text.front();
    // The prefixed forms are tried before isDecimal, which would reject them anyway because of the
    // letter.
    if (text.starts_with("0o") && allDigits(text, 2, 8))
        return resolveInteger(text, 2, 8);
    if (text.starts_with("0x") && allDigits(text, 2, 16))
        return resolveInteger(text, 2, 16);
    if (isDecimal(text))
        return resolveInteger(text, 0, 10);
    if (isReal(text))
        return YamlValue::real(toReal(text), text);

    // The sign is stripped so that "+.inf" and "-.inf" are read as infinities. NaN takes no sign,
    // so "-.nan" stays a text.
    const std::string unsignedText = (first == '-' || first == '+') ? text.substr(1) : text;
    if (unsignedText == ".inf" || unsignedText == ".Inf" || unsignedText == ".INF")
        return YamlValue::real(
            first == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity(), text);
    if (text == ".nan" || text == ".NaN" || text == ".NAN")
        return YamlValue::real(std::numeric_limits<double>::quiet_NaN(), text);
    return YamlValue::text(text);
}

} // namespace ks
