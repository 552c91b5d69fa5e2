#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks
{

struct HttpHeader
{
    std::string name;
    std::string value;

    friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

// One HTTP reply: the status, the headers in the order received and the body bytes as received.
struct HttpResponse
{
    int status = 0;
    std::vector<HttpHeader> headers;
    std::string body;
    // The reason phrase of the status line as sent ("Internal Server Error"); empty when the peer
    // sent none (HTTP/2 has none).
    std::string reason{};

    // The value of the first header of that name (names compare without regard to case).
    std::optional<std::string> header(std::string_view name) const;

    // The body decoded by the charset of the Content-Type header, as UTF-8 (decodeHttpBody).
    std::string text() const;

    bool isSuccess() const { return status >= 200 && status < 300; }
    // "500 Internal Server Error": the status and its reason phrase, the standard one where the
    // peer sent none.
    std::string statusText() const;
};

// The standard reason phrase of an HTTP status ("Not Found" for 404); "" for one it does not know.
std::string_view httpReasonPhrase(int status);

// Decodes reply bytes by the charset parameter of a Content-Type value and returns UTF-8 text:
// UTF-8 ("utf-8", "csutf8") and US-ASCII ("us-ascii", "ascii", ...) strictly, Latin-1 ("iso-8859-1",
// "latin1", "l1", ...) byte by byte; names compare without regard to case. A JSON media type
// (application/json or any "+json") without a charset is read as UTF-8, or as Latin-1 when the
// bytes are not valid UTF-8. Anything else - no content type, no charset, an unknown name - is
// Latin-1. Fails with a ks::FormatException when the bytes are not valid in a strict charset.
std::string decodeHttpBody(std::string_view bytes, const std::optional<std::string>& contentType);

} // namespace ks
