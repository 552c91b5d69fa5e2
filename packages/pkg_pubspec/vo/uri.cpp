/*
 * Checks text against the outline of a URI reference without taking it apart: an optional scheme
 * before a ':' that precedes any '/', '?' or '#', then, after a leading "//", an authority whose
 * host and port must be well formed. Anything else is accepted, and the parsed Uri keeps the whole
 * input unchanged.
 */
#include "pkg_pubspec/vo/uri.h"

namespace ks
{

namespace
{

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A scheme is a letter followed by letters, digits, '+', '-' or '.', so "svn+ssh" passes while
// "1a" and the empty text do not.
bool isValidScheme(const std::string& scheme)
{
    if (scheme.empty() || !isAlpha(scheme.front()))
        return false;
    for (char c : scheme) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// host [":" port], where host is a registered name or an IP literal in brackets.
bool isValidHostAndPort(const std::string& hostPort)
{
    std::string port;
    if (!hostPort.empty() && hostPort.front() == '[') {
        const auto close = hostPort.find(']');
        if (close == std::string::npos)
            return false;
        // For "[::1]:80", close is 4, so the literal is "::1", and the rest ":80" gives the port
        // "80".
        const std::string literal = hostPort.substr(1, close - 1);
        if (literal.empty())
            return false;
        for (char c : literal) {
            if (!isHexDigit(c) && c != ':' && c != '.' && c != '%' && !isAlpha(c) && c != '-' && c != '_'
                && c != '~')
                return false;
        }
        const std::string rest = hostPort.substr(close + 1);
        if (rest.empty())
            return true;
        if (rest.front() != ':')
            return false;
        port = rest.substr(1);
    } else {
        // Without brackets, the last ':' splits off the port, so "example.org:8080" gives the host
        // "example.org" and the port "8080". A bracket anywhere in that host refuses it.
        const auto colon = hostPort.rfind(':');
        const std::string host = colon == std::string::npos ? hostPort : hostPort.substr(0, colon);
        if (host.find_first_of("[]") != std::string::npos)
            return false;
        if (colon != std::string::npos)
            port = hostPort.substr(colon + 1);
    }
    for (char c : port) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

} // namespace

std::optional<Uri> Uri::tryParse(const std::string& text)
{
    std::string rest = text;
    // A ":" before any "/", "?" or "#" ends a scheme; a relative reference cannot have one there.
    const auto delimiter = rest.find_first_of(":/?#");
    if (delimiter != std::string::npos && rest[delimiter] == ':') {
        if (!isValidScheme(rest.substr(0, delimiter)))
            return std::nullopt;
        rest = rest.substr(delimiter + 1);
    }
    if (rest.starts_with("//")) {
        const auto end = rest.find_first_of("/?#", 2);
        const std::string authority = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
        // Userinfo ends at the last '@', so only what follows it is checked as host and port.
        const auto at = authority.rfind('@');
        if (!isValidHostAndPort(at == std::string::npos ? authority : authority.substr(at + 1)))
            return std::nullopt;
    }
    return Uri(text);
}

} // namespace ks
