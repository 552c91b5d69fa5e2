/*
 * Splits an address at its last "@" and checks the two sides apart: the local part as a dot-atom
 * or a quoted string, the domain as a dotted name or a bracketed IP literal. Splitting at the last
 * "@" lets a quoted local part hold an "@". Bytes of 0x80 and above are accepted wherever letters
 * are, without checking that they form valid UTF-8.
 */
#include "ks_platform/email_validator.h"

#include <arpa/inet.h>

#include <cstring>
#include <string>

namespace ks
{
namespace
{

bool isAsciiLetterOrDigit(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A byte of a letter beyond ASCII (any byte of a multi-byte UTF-8 sequence).
bool isInternational(unsigned char c)
{
    return c >= 0x80;
}

bool isAtomChar(unsigned char c)
{
    return isAsciiLetterOrDigit(c) || isInternational(c) || (c != 0 && std::strchr("!#$%&'*+-/=?^_`{|}~", c));
}

bool isDotAtom(std::string_view text)
{
    if (text.empty() || text.front() == '.' || text.back() == '.')
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '.') {
            // Never reached with i = 0, since a leading dot was already turned away; this catches
            // "a..b".
            if (text[i - 1] == '.')
                return false;
        } else if (!isAtomChar(c)) {
            return false;
        }
    }
    return true;
}

// "..." with any printable character inside; a backslash escapes the next one.
bool isQuotedString(std::string_view text)
{
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return false;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        if (c == '"')
            return false;
        if (c == '\\') {
            // In "a\" the backslash at index 2 would take the closing quote as its escaped
            // character, so the text is turned away.
            if (i + 2 >= text.size())
                return false;
            ++i;
        }
    }
    return true;
}

bool isDomainLabel(std::string_view label)
{
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
        return false;
    for (const char ch : label) {
        const auto c = static_cast<unsigned char>(ch);
        if (!isAsciiLetterOrDigit(c) && !isInternational(c) && c != '-')
            return false;
    }
    return true;
}

bool isDomainName(std::string_view domain)
{
    if (domain.empty() || domain.size() > 255)
        return false;
    int labels = 0;
    bool lastIsNumeric = true;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = domain.find('.', start);
        // When no dot is left the length is npos, which substr cuts to the rest of the text; the
        // empty label of "a..b", or of a leading or trailing dot, fails isDomainLabel.
        const std::string_view label = domain.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (!isDomainLabel(label))
            return false;
        ++labels;
        lastIsNumeric = label.find_first_not_of("0123456789") == std::string_view::npos;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    // A top-level domain is never all digits ("user@1.2.3.4" needs brackets).
    return labels >= 2 && !lastIsNumeric;
}

bool isAddressLiteral(std::string_view domain)
{
    if (domain.size() < 2 || domain.front() != '[' || domain.back() != ']')
        return false;
    // Copied into a std::string because inet_pton reads a null-terminated text.
    std::string address(domain.substr(1, domain.size() - 2));
    unsigned char buffer[16];
    constexpr std::string_view ipv6Tag = "IPv6:";
    if (address.starts_with(ipv6Tag))
        return inet_pton(AF_INET6, address.c_str() + ipv6Tag.size(), buffer) == 1;
    return inet_pton(AF_INET, address.c_str(), buffer) == 1;
}

} // namespace

bool isValidEmailAddress(std::string_view text)
{
    const std::size_t at = text.rfind('@');
    if (at == std::string_view::npos)
        return false;
    const std::string_view local = text.substr(0, at);
    const std::string_view domain = text.substr(at + 1);
    if (local.empty() || local.size() > 64)
        return false;
    if (!isDotAtom(local) && !isQuotedString(local))
        return false;
    return isDomainName(domain) || isAddressLiteral(domain);
}

} // namespace ks
