#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ks
{

// A parsed URI reference (RFC 3986) in normal form: scheme and host in lower case, the default port
// of http and https dropped, dot segments removed from the path of an absolute URI, percent escapes
// in upper case, unreserved characters unescaped and characters that may not stand in a component
// escaped. Parse errors never quote the text: it can carry a session id or a password.
class Uri
{
public:
    Uri() = default;

    // Fails with a ks::FormatException ("Invalid URI: ...") when the text is not a URI reference.
    static Uri parse(std::string_view text);
    static std::optional<Uri> tryParse(std::string_view text);

    const std::string& scheme() const { return m_scheme; }
    bool hasAuthority() const { return m_hasAuthority; }
    const std::string& userInfo() const { return m_userInfo; }
    // The host without the brackets of an IP literal.
    const std::string& host() const { return m_host; }
    // The port given in the text, unless it is the scheme's default.
    std::optional<int> port() const { return m_port; }
    const std::string& path() const { return m_path; }
    const std::optional<std::string>& query() const { return m_query; }
    const std::optional<std::string>& fragment() const { return m_fragment; }

    // A copy whose query is `query`, escaped where a query needs it.
    Uri withQuery(std::string_view query) const;

    std::string toString() const;

private:
    std::string m_scheme;
    bool m_hasAuthority = false;
    std::string m_userInfo;
    std::string m_host;
    bool m_ipLiteral = false;
    std::optional<int> m_port;
    std::string m_path;
    std::optional<std::string> m_query;
    std::optional<std::string> m_fragment;
};

} // namespace ks
