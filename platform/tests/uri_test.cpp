/*
 * Checks that Uri::parse yields a normal form that reads back unchanged: lower-case scheme and
 * host, default ports dropped, dot segments removed and percent escapes settled. It also checks
 * that parts are exposed separately, that malformed text fails through FormatException or
 * tryParse, and that withQuery escapes a new query.
 */
#include "ks_platform/format_exception.h"
#include "ks_platform/uri.h"

#include <gtest/gtest.h>

using ks::Uri;

TEST(Uri, PrintsTheNormalForm)
{
    // Escapes of unreserved characters such as %7e and %41 are decoded, while %2f stays escaped in
    // upper-case hex, and spaces and raw UTF-8 bytes get escaped.
    const std::pair<const char*, const char*> cases[] = {
        {"https://tessel.invalid", "https://tessel.invalid"},
        {"HTTPS://Tessel.INVALID:443/", "https://tessel.invalid/"},
        {"http://h:80/x", "http://h/x"},
        {"http://h:8080/x?a=1#f", "http://h:8080/x?a=1#f"},
        {"wss://h:8182/stomp", "wss://h:8182/stomp"},
        {"http://h/a/./b/../c", "http://h/a/c"},
        {"http://h/a b/%7e%41%2f", "http://h/a%20b/~A%2F"},
        {"http://h/\xC3\xA9", "http://h/%C3%A9"},
        {"http://user:pw@h/", "http://user:pw@h/"},
        {"http://[::1]:8080/x", "http://[::1]:8080/x"},
        {"", ""},
        {"relative/path", "relative/path"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Uri::parse(text).toString(), expected) << text;
}

TEST(Uri, GivesHostAndPort)
{
    const Uri uri = Uri::parse("http://Example.invalid:8080/rest");
    EXPECT_EQ(uri.scheme(), "http");
    EXPECT_EQ(uri.host(), "example.invalid");
    EXPECT_EQ(uri.port(), 8080);
    EXPECT_EQ(uri.path(), "/rest");
    // port is empty when the text gives none, even where the scheme has a known default.
    EXPECT_EQ(Uri::parse("https://h").port(), std::nullopt);
    EXPECT_EQ(Uri::parse("http://[::1]/").host(), "::1");
    // The text has no // and so no authority to take a host from.
    EXPECT_EQ(Uri::parse("localhost:8080").host(), "");
}

TEST(Uri, RejectsMalformedTextWithoutQuotingIt)
{
    for (const char* bad : {"http://h:80a/", "http://h:99999/", "http://h/%zz", "1http://h/", "http://h h/",
                            "http://[::1/", "http://h/?q=%4"}) {
        try {
            // Appending "secret" lets the lines below check that the error message never echoes
            // the input text.
            Uri::parse(std::string(bad) + "secret");
            ADD_FAILURE() << bad << " was accepted";
        } catch (const ks::FormatException& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("Invalid URI: ")) << e.what();
            EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
        }
        EXPECT_EQ(Uri::tryParse(bad), std::nullopt) << bad;
    }
}

TEST(Uri, WithQueryReplacesAndEscapesTheQuery)
{
    const Uri uri = Uri::parse("wss://h:8182/stomp?old=1");
    // An empty query still prints its question mark.
    EXPECT_EQ(uri.withQuery("").toString(), "wss://h:8182/stomp?");
    EXPECT_EQ(uri.withQuery("abc-123").toString(), "wss://h:8182/stomp?abc-123");
    // Space, # and % are escaped, while letters, digits and - pass through as they are.
    EXPECT_EQ(uri.withQuery("a b#c%").toString(), "wss://h:8182/stomp?a%20b%23c%25");
}

// The printed text reads back as the same address: cleaning up a path never invents a host.
TEST(Uri, PrintsTextThatReadsBackAsTheSameAddress)
{
    struct Case
    {
        const char* text;
        const char* printed;
    };
    const Case cases[] = {
        {"http:/a/..//evil.example/x", "http:/.//evil.example/x"},
        {"http:a/..///evil.example", "http:/.//evil.example"},
        {"http:/.//evil.example/x", "http:/.//evil.example/x"},
        {"mailto:a/../..///x@y", "mailto:/.//x@y"},
        {"./a:b", "./a:b"},
        {"http://h/a/..//b", "http://h//b"},
        {"http:///x", "http:///x"},
    };
    for (const auto& [text, printed] : cases) {
        const Uri uri = Uri::parse(text);
        EXPECT_EQ(uri.toString(), printed) << text;
        const Uri again = Uri::parse(uri.toString());
        EXPECT_EQ(again.toString(), uri.toString()) << text;
        EXPECT_EQ(again.scheme(), uri.scheme()) << text;
        EXPECT_EQ(again.hasAuthority(), uri.hasAuthority()) << text;
        EXPECT_EQ(again.host(), uri.host()) << text;
    }
}
