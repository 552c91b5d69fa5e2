/*
 * Checks how decodeHttpBody picks a charset from a Content-Type value. A named charset is decoded
 * as named, JSON types without one are read as UTF-8 with a Latin-1 fallback for bytes that are
 * not UTF-8, and all other types are read as Latin-1. Bytes that the chosen charset rejects throw
 * FormatException. The second test checks that HttpResponse finds headers by name without regard
 * to case and that text() decodes the body through its Content-Type.
 */
#include "ks_platform/format_exception.h"
#include "ks_platform/http_response.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

// Marker placed in a case's expected field to mean the decode must throw rather than return text.
constexpr const char* kFails = "<fails>";

} // namespace

TEST(HttpResponse, DecodesTheBodyByItsCharset)
{
    struct Case
    {
        std::optional<std::string> contentType;
        std::string bytes;
        std::string expected; // UTF-8, or kFails
    };
    const std::string eAcuteUtf8 = "\xC3\xA9";
    const std::string eAcuteAsLatin1 = "\xC3\x83\xC2\xA9"; // "Ã©": the UTF-8 bytes read one by one
    // Example: "application/json" with the single byte 0xE9 is not valid UTF-8, so it falls back
    // to Latin-1 and comes out as the two UTF-8 bytes C3 A9.
    const Case cases[] = {
        {"application/json; charset=utf-8", eAcuteUtf8, eAcuteUtf8},
        {"application/json; charset=UTF-8", eAcuteUtf8, eAcuteUtf8},
        {"application/json;charset=\"Utf-8\"", eAcuteUtf8, eAcuteUtf8},
        {"text/plain; format=flowed; charset=csUTF8", eAcuteUtf8, eAcuteUtf8},
        // JSON without a charset is UTF-8, and Latin-1 when the bytes are not UTF-8.
        {"application/json", eAcuteUtf8, eAcuteUtf8},
        {"Application/JSON", eAcuteUtf8, eAcuteUtf8},
        {"application/problem+json", eAcuteUtf8, eAcuteUtf8},
        {"application/json", "\xE9", eAcuteUtf8},
        // Everything else without a charset is Latin-1.
        {"text/plain", eAcuteUtf8, eAcuteAsLatin1},
        {"text/html", "\xE9", eAcuteUtf8},
        {std::nullopt, eAcuteUtf8, eAcuteAsLatin1},
        {"application/jsonx", eAcuteUtf8, eAcuteAsLatin1},
        // Named charsets.
        {"text/plain; charset=ISO-8859-1", "\xE9", eAcuteUtf8},
        {"text/plain; charset=latin1", "\xE9", eAcuteUtf8},
        {"text/plain; charset=l1", "\xE9", eAcuteUtf8},
        {"text/plain; charset=windows-1252", "\xE9", eAcuteUtf8},
        {"application/json; charset=utf8", eAcuteUtf8, eAcuteAsLatin1},
        {"text/plain; charset=us-ascii", "plain", "plain"},
        {"text/plain; charset=ASCII", "\xE9", kFails},
        {"text/plain; charset=utf-8", "\xE9", kFails},
        {"application/json; charset=utf-8", "\xC0\xAF", kFails}, // overlong "/"
        {"application/json; charset=utf-8", "\xED\xA0\x80", kFails}, // surrogate
        {"application/json; charset=utf-8", "\xF4\x90\x80\x80", kFails}, // above U+10FFFF
        {"application/json; charset=utf-8", "\xE2\x82", kFails}, // cut short
        {"application/json; charset=utf-8", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"application/json; charset=utf-8", "", ""},
    };
    for (const Case& c : cases) {
        // The label names the content type, or "(none)" when absent, plus the escaped input bytes,
        // so a failing case can be told apart in the loop.
        const std::string label = c.contentType.value_or("(none)") + " / " + ::testing::PrintToString(c.bytes);
        // The std::string is compared with the C string by content, so only the marker text
        // selects the throwing branch.
        if (c.expected == kFails) {
            EXPECT_THROW(ks::decodeHttpBody(c.bytes, c.contentType), ks::FormatException) << label;
        } else {
            EXPECT_EQ(ks::decodeHttpBody(c.bytes, c.contentType), c.expected) << label;
        }
    }
}

TEST(HttpResponse, FindsHeadersWithoutRegardToCase)
{
    ks::HttpResponse response;
    // Two entries differ only in case, and the lookup below returns the earlier one's value, "1".
    response.headers = {{"content-type", "text/plain; charset=latin1"}, {"X-A", "1"}, {"x-a", "2"}};
    response.body = std::string(1, '\xE9');
    EXPECT_EQ(response.header("Content-Type"), "text/plain; charset=latin1");
    EXPECT_EQ(response.header("X-a"), "1");
    EXPECT_EQ(response.header("missing"), std::nullopt);
    // The latin1 Content-Type makes the single byte 0xE9 decode to é, shown here as UTF-8 C3 A9.
    EXPECT_EQ(response.text(), "\xC3\xA9");
}
