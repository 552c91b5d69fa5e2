// The command line: the application's own parser and the general parser with every kind of flag
// and option. Any arguments parse or fail with an ArgParserException. When the application's
// start-up would accept the REST address, the host that libcurl sends the requests to is the host
// the configuration names: cleaning up the address never moves the login elsewhere.

#include "fuzz_check.h"

#include "korvel_shop_duplicates_report/start_up.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"
#include "tessel_desktop/core/configuration.h"

#include "ks_platform/arg_parser.h"
#include "ks_platform/arg_parser_exception.h"
#include "ks_platform/encoding.h"
#include "ks_platform/format_exception.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/uri.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> argumentsOf(const std::string& text)
{
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const auto end = text.find('\n', start);
        arguments.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return arguments;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return text;
}

// The host as a comparable text: an IPv4 address in any of the forms libcurl accepts ("127.1",
// "0x7f.0.0.1") in dotted decimal; an IPv6 address, with or without brackets, in its shortest
// form, so that "::0" and "::" are the same host (a zone is left out: libcurl keeps it apart from
// the host and it only picks the interface); any other name in lower case. Outside an IPv6
// address, percent-encoded octets are decoded first, as libcurl decodes them ("%65" is "e").
std::string comparableHost(std::string host)
{
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    if (host.find(':') == std::string::npos) {
        if (const auto decoded = ks::decodePercent(host))
            host = *decoded;
    }
    in6_addr address6{};
    if (inet_pton(AF_INET6, host.substr(0, host.find('%')).c_str(), &address6) == 1) {
        char text[INET6_ADDRSTRLEN] = {};
        inet_ntop(AF_INET6, &address6, text, sizeof text);
        return text;
    }
    in_addr address{};
    if (!host.empty() && inet_aton(host.c_str(), &address) != 0) {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &address, text, sizeof text);
        return text;
    }
    return lower(host);
}

// The host libcurl takes from a URL the way a transfer reads it; none when libcurl refuses the URL.
std::optional<std::string> curlHost(const std::string& url)
{
    CURLU* handle = curl_url();
    std::optional<std::string> host;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* value = nullptr;
        if (curl_url_get(handle, CURLUPART_HOST, &value, 0) == CURLUE_OK && value)
            host = value;
        curl_free(value);
    }
    curl_url_cleanup(handle);
    return host;
}

void checkGeneralParser(const std::vector<std::string>& arguments)
{
    ks::ArgParser parser;
    parser.addFlag("verbose", "v", "Talk more", false, true);
    parser.addFlag("dry-run", "n", "Change nothing", true, true);
    parser.addFlag("help", "h", "Display help", false, false);
    parser.addOption("output", "o", "Where to write", std::string("out.log"));
    parser.addOption("level", "", "How much");
    parser.addOption("x", "x");
    try {
        const ks::ArgResults results = parser.parse(arguments);
        for (const char* flag : {"verbose", "dry-run", "help"})
            (void)results.flag(flag);
        KS_FUZZ_CHECK(results.option("output").has_value());
        (void)results.option("level");
        KS_FUZZ_CHECK(results.arguments() == arguments);
        KS_FUZZ_CHECK(results.rest().size() <= arguments.size());
    } catch (const ks::ArgParserException&) { }
    (void)parser.usage();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    ks::ServiceLocator::instance().registerSingleton<ks::KSApiUserModel>(std::make_shared<ks::KSApiUserModel>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> arguments = argumentsOf(std::string(reinterpret_cast<const char*>(data), size));
    checkGeneralParser(arguments);

    ks::Configuration configuration;
    try {
        if (korvel::initCommandLineArguments(configuration, arguments))
            return 0; // the help
    } catch (const ks::ArgParserException&) {
        return 0;
    }

    std::string restUrl;
    std::string servername;
    try {
        (void)configuration.socketUrl();
    } catch (const ks::FormatException&) { }
    try {
        restUrl = configuration.restUrl();
        servername = configuration.servername();
    } catch (const ks::FormatException&) {
        return 0; // start-up fails here: no request leaves
    }
    KS_FUZZ_CHECK(!servername.empty());
    const std::string scheme = lower(restUrl.substr(0, restUrl.find(':')));
    if (scheme != "http" && scheme != "https")
        return 0; // the HTTP client refuses every other scheme

    // The REST address stays the one the option gave, after a second normalisation too.
    KS_FUZZ_CHECK(ks::Uri::parse(restUrl).toString() == restUrl);
    for (const char* path : {"/rest/session", "/api/version", "/authentication/login/dXNlcg==/cHc="}) {
        const std::string url = ks::Uri::parse(restUrl + path).toString();
        if (const auto host = curlHost(url)) {
            if (comparableHost(*host) != comparableHost(servername)) {
                std::fprintf(stderr, "libcurl sends %s to %s, the configuration names %s\n", url.c_str(), host->c_str(),
                             servername.c_str());
                KS_FUZZ_CHECK(false);
            }
        }
    }
    return 0;
}
