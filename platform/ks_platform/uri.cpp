/*
 * Parses URI references into ks::Uri in normal form and writes them back as text. parse takes off
 * the scheme, then the fragment, then the query, then the authority (user info, host or bracketed
 * IP literal, port), and what remains is the path. Each piece goes through normalize, which
 * escapes and unescapes by component, and the path of a URI with a scheme also goes through
 * removeDotSegments. Every malformed piece throws a FormatException through fail, which tryParse
 * turns into an empty optional. toString joins the stored pieces in the opposite order, putting
 * back the delimiters parse dropped.
 */
#include "ks_platform/uri.h"

#include "ks_platform/encoding.h"
#include "ks_platform/format_exception.h"

#include <vector>

namespace ks
{
namespace
{

// Indexed by a nibble value, so every escape written from it is in upper case.
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isAlpha(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isUnreserved(char c)
{
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isSubDelim(char c)
{
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

// Lowers ASCII only: bytes outside A to Z, including non-ASCII bytes, pass through unchanged.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The message carries only the reason, never the parsed text.
[[noreturn]] void fail(const std::string& reason)
{
    throw FormatException("Invalid URI: " + reason + ".");
}

enum class Component
{
    UserInfo,
    Host,
    Path,
    Query
};

// Unreserved and sub-delimiter characters pass in every component, and the switch adds the few
// that each component also allows, so '@' in user info or '#' in a query is escaped rather than
// kept.
bool allowedIn(Component component, char c)
{
    if (isUnreserved(c) || isSubDelim(c))
        return true;
    switch (component) {
    case Component::UserInfo:
        return c == ':';
    case Component::Host:
        return false;
    case Component::Path:
        return c == ':' || c == '@' || c == '/';
    case Component::Query:
        return c == ':' || c == '@' || c == '/' || c == '?';
    }
    return false;
}

// Escapes what may not stand in the component and normalises the escapes that are there. A "%" that
// does not start an escape is an error when `strict`, else it is escaped itself.
std::string normalize(std::string_view text, Component component, bool strict, bool lowerCase = false)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both hex digits must lie inside the text: a '%' among the last two characters counts
            // as no escape, and so does a negative hexValue.
            const int hi = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) {
                if (strict)
                    fail("malformed percent escape");
                // Non-strict callers keep the stray '%' as data: "50%" becomes "50%25".
                out += "%25";
                continue;
            }
            // Example: "%7e" decodes to '~', which is unreserved and so is written bare; "%2f"
            // decodes to '/', which is not, and is written back as "%2F".
            const char decoded = char(hi * 16 + lo);
            if (isUnreserved(decoded)) {
                out += lowerCase ? lower(decoded) : decoded;
            } else {
                out += '%';
                out += kHexDigits[hi];
                out += kHexDigits[lo];
            }
            // Skips the two hex digits already used.
            i += 2;
        } else if (allowedIn(component, c)) {
            out += lowerCase ? lower(c) : c;
        } else {
            // A host cannot fall back on escaping: any character outside unreserved and
            // sub-delimiters rejects the whole URI.
            if (component == Component::Host)
                fail("illegal character in host");
            // Unsigned, so that a byte above 0x7F splits into two nibbles: 0xC3 gives "%C3".
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0x0F];
        }
    }
    return out;
}

// RFC 3986, 5.2.4.
std::string removeDotSegments(std::string_view path)
{
    std::vector<std::string_view> segments;
    const bool absolute = !path.empty() && path.front() == '/';
    std::string_view rest = absolute ? path.substr(1) : path;
    bool trailingSlash = false;
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        const bool last = slash == std::string_view::npos;
        // Example: "/a/b/../c" pushes a and b, pops b at "..", then pushes c, giving "/a/c"; a
        // ".." with nothing left to pop is dropped.
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
            // A path that ends in "." or ".." names a folder: "/a/b/.." gives "/a/".
            trailingSlash = true;
        } else if (segment == ".") {
            trailingSlash = true;
        } else {
            segments.push_back(segment);
            trailingSlash = false;
        }
        if (last)
            break;
        rest = rest.substr(slash + 1);
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0)
            out += '/';
        out += segments[i];
    }
    // No slash is added when nothing is left, so "/a/.." gives "/" rather than "//".
    if (trailingSlash && !segments.empty())
        out += '/';
    return out;
}

// Ports that parse drops as implied; every other scheme keeps any port it is given.
std::optional<int> defaultPort(const std::string& scheme)
{
    if (scheme == "http")
        return 80;
    if (scheme == "https")
        return 443;
    return std::nullopt;
}

} // namespace

Uri Uri::parse(std::string_view text)
{
    Uri uri;
    std::string_view rest = text;

    // Scheme: letters, digits, "+", "-", "." before the first ":" that comes before any "/?#".
    const auto colon = rest.find(':');
    // Example: in "a/b:c" the '/' comes first, so there is no scheme and the whole text is path;
    // "mailto:x@y" has the scheme "mailto".
    const auto delimiter = rest.find_first_of("/?#");
    if (colon != std::string_view::npos && (delimiter == std::string_view::npos || colon < delimiter)) {
        const std::string_view scheme = rest.substr(0, colon);
        if (scheme.empty() || !isAlpha(scheme.front()))
            fail("malformed scheme");
        for (const char c : scheme) {
            if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
                fail("malformed scheme");
            // Lower-cased so that "HTTP" matches in defaultPort.
            uri.m_scheme += lower(c);
        }
        rest = rest.substr(colon + 1);
    }

    // The fragment is taken off first, so a '?' after '#' stays in the fragment; the fragment and
    // the query share the Query character set.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        uri.m_fragment = normalize(rest.substr(hash + 1), Component::Query, true);
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        uri.m_query = normalize(rest.substr(question + 1), Component::Query, true);
        rest = rest.substr(0, question);
    }

    // This runs after the query and fragment are gone, so the authority ends at the first '/' and
    // cannot take in a '?'.
    if (rest.starts_with("//")) {
        uri.m_hasAuthority = true;
        rest = rest.substr(2);
        const auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);

        // The last '@' splits, so an earlier '@' stays in the user info and is escaped there:
        // "a@b@host" gives the user info "a%40b".
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
            uri.m_userInfo = normalize(authority.substr(0, at), Component::UserInfo, true);
            authority = authority.substr(at + 1);
        }
        std::string_view portText;
        if (authority.starts_with('[')) {
            const auto close = authority.find(']');
            if (close == std::string_view::npos)
                fail("unterminated IP literal");
            const std::string_view literal = authority.substr(1, close - 1);
            if (literal.empty())
                fail("empty IP literal");
            for (const char c : literal) {
                // The literal is checked but never escaped; hex digits, ':' and '.' cover the IPv6
                // and IPv4 forms.
                if (hexValue(c) < 0 && c != ':' && c != '.' && !isUnreserved(c) && !isSubDelim(c))
                    fail("illegal character in host");
                uri.m_host += lower(c);
            }
            uri.m_ipLiteral = true;
            const std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after.front() != ':')
                    fail("illegal character after IP literal");
                portText = after.substr(1);
            }
        } else {
            // The last ':' starts the port; any ':' left in the host then fails in normalize.
            const auto portColon = authority.rfind(':');
            if (portColon != std::string_view::npos) {
                portText = authority.substr(portColon + 1);
                authority = authority.substr(0, portColon);
            }
            uri.m_host = normalize(authority, Component::Host, true, true);
        }
        if (!portText.empty()) {
            // At most five digits keeps the sum far from int overflow; "65536" passes this check
            // and fails the one below.
            if (portText.size() > 5)
                fail("port out of range");
            int port = 0;
            for (const char c : portText) {
                if (!isDigit(c))
                    fail("malformed port");
                port = port * 10 + (c - '0');
            }
            if (port > 65535)
                fail("port out of range");
            if (defaultPort(uri.m_scheme) != port)
                uri.m_port = port;
        }
    }

    std::string path = normalize(rest, Component::Path, true);
    // Only a URI with a scheme loses its dot segments; a relative reference such as "../x" keeps
    // them as given.
    if (!uri.m_scheme.empty())
        path = removeDotSegments(path);
    uri.m_path = std::move(path);
    return uri;
}

std::optional<Uri> Uri::tryParse(std::string_view text)
{
    try {
        return parse(text);
    } catch (const FormatException&) {
        return std::nullopt;
    }
}

Uri Uri::withQuery(std::string_view query) const
{
    Uri copy = *this;
    // Non-strict, so a stray '%' in the new query is escaped rather than rejected; an empty
    // `query` still gives a present, empty query, written as a bare "?".
    copy.m_query = normalize(query, Component::Query, false);
    return copy;
}

std::string Uri::toString() const
{
    std::string out;
    if (!m_scheme.empty())
        out.append(m_scheme).append(":");
    if (m_hasAuthority) {
        out.append("//");
        if (!m_userInfo.empty())
            out.append(m_userInfo).append("@");
        if (m_ipLiteral)
            out.append("[").append(m_host).append("]");
        else
            out.append(m_host);
        if (m_port)
            out.append(":").append(std::to_string(*m_port));
    } else if (m_path.starts_with("//")) {
        // Without an authority a path that begins with "//" would read back as one: removing the
        // dot segments of "http:/a/..//evil.example/x" leaves "//evil.example/x".
        out.append("/.");
    }
    out.append(m_path);
    if (m_query)
        out.append("?").append(*m_query);
    if (m_fragment)
        out.append("#").append(*m_fragment);
    return out;
}

} // namespace ks
