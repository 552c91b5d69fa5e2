/*
 * Reads an HTTP reply: it finds headers by name regardless of case, formats the status line, and
 * turns the body into UTF-8 text. decodeHttpBody parses the Content-Type value into a lower-case
 * media type and an optional charset, then maps the charset name to one of three encodings.
 * Depending on that encoding, it either checks the bytes (UTF-8, US-ASCII) and returns them
 * unchanged, or widens each byte from Latin-1. A failed check throws FormatException with the
 * offset of the first bad byte; text() feeds the reply's own Content-Type header into this path.
 */
#include "ks_platform/http_response.h"

#include "ks_platform/format_exception.h"

#include <algorithm>
#include <array>

namespace ks
{
namespace
{

std::string toLower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Strips only spaces and tabs, the whitespace allowed around a media type and its parameters.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    // The size check comes first, so values of different lengths never cost two lowered copies.
    return a.size() == b.size() && toLower(a) == toLower(b);
}

struct ContentType
{
    std::string mediaType; // lower case, "type/subtype"
    std::optional<std::string> charset; // lower case, unquoted
};

// For "Text/HTML; Charset=\"UTF-8\"" this gives mediaType "text/html" and charset "utf-8". Without
// a semicolon, substr(0, npos) takes the whole value and no parameters are read.
ContentType parseContentType(std::string_view value)
{
    ContentType result;
    const auto semicolon = value.find(';');
    result.mediaType = toLower(trim(value.substr(0, semicolon)));
    std::string_view rest = semicolon == std::string_view::npos ? std::string_view() : value.substr(semicolon + 1);
    while (!rest.empty()) {
        const auto next = rest.find(';');
        const std::string_view parameter = trim(rest.substr(0, next));
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        const auto equals = parameter.find('=');
        // A parameter without '=' is skipped rather than failing the parse.
        if (equals == std::string_view::npos)
            continue;
        if (!equalsIgnoreCase(trim(parameter.substr(0, equals)), "charset"))
            continue;
        std::string_view charset = trim(parameter.substr(equals + 1));
        // Quotes are removed only when the value starts and ends with one; the size check keeps a
        // lone '"' from counting as a pair.
        if (charset.size() >= 2 && charset.front() == '"' && charset.back() == '"')
            charset = charset.substr(1, charset.size() - 2);
        result.charset = toLower(charset);
        // The first charset parameter wins; later ones are not read.
        break;
    }
    return result;
}

bool isJsonMediaType(const std::string& mediaType)
{
    // Structured suffixes such as "application/problem+json" count too; the size check rejects a
    // bare "+json" with no type before it.
    return mediaType == "application/json" || (mediaType.size() > 5 && mediaType.ends_with("+json"));
}

enum class Charset
{
    Utf8,
    Latin1,
    Ascii
};

// Names are compared exactly, so they must already be lower case, as parseContentType makes them.
Charset charsetByName(const std::string& name)
{
    static constexpr std::array<std::string_view, 2> utf8{"utf-8", "csutf8"};
    static constexpr std::array<std::string_view, 11> ascii{
        "ansi_x3.4-1968", "iso-ir-6", "ansi_x3.4-1986", "iso_646.irv:1991", "iso646-us", "us-ascii", "us", "ibm367",
        "cp367",          "csascii",  "ascii"};
    if (std::find(utf8.begin(), utf8.end(), name) != utf8.end())
        return Charset::Utf8;
    if (std::find(ascii.begin(), ascii.end(), name) != ascii.end())
        return Charset::Ascii;
    // The Latin-1 names and every unknown name.
    return Charset::Latin1;
}

// The offset of the first byte that breaks UTF-8 (overlong forms, surrogates and code points above
// U+10FFFF included), or none.
std::optional<std::size_t> invalidUtf8At(std::string_view bytes)
{
    // Each lead byte sets a sequence length and the allowed range of its first continuation byte;
    // any later continuation bytes must lie in 0x80–0xBF.
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, so two-byte leads begin at
        // 0xC2.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // After 0xE0 the next byte must be at least 0xA0, which rules out overlong three-byte
            // forms; after 0xED it must be at most 0x9F, which keeps out the surrogates
            // U+D800–U+DFFF.
            if (c == 0xE0)
                low = 0xA0;
            if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            // After 0xF0 the next byte must be 0x90 or more, which rules out overlong four-byte
            // forms; after 0xF4 it must be at most 0x8F, which rules out anything above U+10FFFF.
            if (c == 0xF0)
                low = 0x90;
            if (c == 0xF4)
                high = 0x8F;
        } else {
            // Stray continuation bytes (0x80–0xBF) and the leads 0xC0, 0xC1 and 0xF5–0xFF fail at
            // their own offset.
            return i;
        }
        for (int k = 1; k < length; ++k) {
            // A sequence cut off by the end reports the offset just past the last byte: for the
            // bytes E2 82 the result is 2.
            if (i + k >= bytes.size())
                return i + k;
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            // A wrong continuation byte is reported at its own offset, not at the lead's.
            if (next < min || next > max)
                return i + k;
        }
        i += length;
    }
    return std::nullopt;
}

std::string latin1ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // Latin-1 bytes are the code points U+0080–U+00FF, so each becomes two bytes: 0xE9
            // gives 0xC3 0xA9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

// Only the first matching header is returned, so later duplicates are never seen; a missing header
// gives no value rather than an empty string.
std::optional<std::string> HttpResponse::header(std::string_view name) const
{
    for (const HttpHeader& h : headers) {
        if (equalsIgnoreCase(h.name, name))
            return h.value;
    }
    return std::nullopt;
}

std::string HttpResponse::text() const
{
    return decodeHttpBody(body, header("Content-Type"));
}

std::string HttpResponse::statusText() const
{
    // The server's own phrase is preferred. With none, and with a code outside the table such as
    // 418, the text is just "418".
    const std::string_view phrase = reason.empty() ? httpReasonPhrase(status) : std::string_view(reason);
    return phrase.empty() ? std::to_string(status) : std::to_string(status) + " " + std::string(phrase);
}

// Only a fixed set of common codes has a phrase; every other code gives an empty view.
std::string_view httpReasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "";
    }
}

std::string decodeHttpBody(std::string_view bytes, const std::optional<std::string>& contentType)
{
    const ContentType type = contentType ? parseContentType(*contentType) : ContentType{};
    // Without a charset parameter, and also without any Content-Type, the body is read as Latin-1
    // unless it is JSON.
    if (!type.charset) {
        // JSON is UTF-8 unless it says otherwise; reading it as Latin-1 garbles every non-ASCII name.
        if (isJsonMediaType(type.mediaType) && !invalidUtf8At(bytes))
            return std::string(bytes);
        // JSON that is not valid UTF-8 falls back to Latin-1 here instead of throwing, as a
        // declared utf-8 charset would.
        return latin1ToUtf8(bytes);
    }
    switch (charsetByName(*type.charset)) {
    case Charset::Utf8:
        // A declared UTF-8 charset is strict: any invalid byte throws rather than being replaced.
        if (const auto at = invalidUtf8At(bytes))
            throw FormatException("The reply is not valid UTF-8 (byte " + std::to_string(*at) + ").");
        return std::string(bytes);
    case Charset::Ascii:
        // ASCII bytes are already valid UTF-8, so after this check the body is returned unchanged.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (static_cast<unsigned char>(bytes[i]) > 0x7F)
                throw FormatException("The reply is not valid US-ASCII (byte " + std::to_string(i) + ").");
        }
        return std::string(bytes);
    case Charset::Latin1:
        break;
    }
    // Latin-1 names and every unrecognised charset end here, so an unknown charset never throws.
    return latin1ToUtf8(bytes);
}

} // namespace ks
