// The URI parser: any text reads or fails with a FormatException, and the printed form of what
// reads is stable and reads back as the same address; above all, printing never invents a host.

#include "fuzz_check.h"

#include "ks_platform/format_exception.h"
#include "ks_platform/uri.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace
{

void checkRoundTrip(const ks::Uri& uri)
{
    const std::string printed = uri.toString();
    std::optional<ks::Uri> again;
    try {
        again = ks::Uri::parse(printed);
    } catch (const ks::FormatException&) {
        std::fprintf(stderr, "printed text does not read back: %s\n", printed.c_str());
        KS_FUZZ_CHECK(false);
    }
    KS_FUZZ_CHECK(again->toString() == printed);
    KS_FUZZ_CHECK(again->scheme() == uri.scheme());
    KS_FUZZ_CHECK(again->hasAuthority() == uri.hasAuthority());
    KS_FUZZ_CHECK(again->userInfo() == uri.userInfo());
    KS_FUZZ_CHECK(again->host() == uri.host());
    KS_FUZZ_CHECK(again->port() == uri.port());
    KS_FUZZ_CHECK(again->query() == uri.query());
    KS_FUZZ_CHECK(again->fragment() == uri.fragment());
    KS_FUZZ_CHECK(again->path() == uri.path());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<ks::Uri> uri;
    try {
        uri = ks::Uri::parse(text);
    } catch (const ks::FormatException& e) {
        // The message never quotes the text: it can hold a session id or a password.
        const std::string message = e.what();
        KS_FUZZ_CHECK(message.starts_with("Invalid URI: ") && message.size() < 64);
        KS_FUZZ_CHECK(ks::Uri::tryParse(text) == std::nullopt);
        return 0;
    }
    checkRoundTrip(*uri);
    // Any text as the query, as the socket address takes the session id.
    checkRoundTrip(uri->withQuery(text));
    return 0;
}
