/*
 * Builds the package server's URLs from a base address plus caller-supplied path parts, and runs
 * blocking GET and PUT requests against them. Every URL builder passes each part through segment,
 * which throws before any request is made when a part is empty, "." or "..". get creates a fresh
 * HttpClient per call, asks for JSON, throws through checkStatus on a status outside 200..299, and
 * only then hands the response to decodeBody. put checks the status alone. The base address and
 * options are fixed at construction and are the only state the calls share.
 */
#include "pkg_widgets/services/ks_depot_client.h"

#include "pkg_core/utils/json_text_check.h"

#include "ks_platform/encoding.h"
#include "ks_platform/exception.h"
#include "ks_platform/format_exception.h"

#include <algorithm>
#include <cctype>

namespace ks
{
namespace
{

std::string lower(std::string text)
{
    // The lambda takes unsigned char so bytes above 127 reach std::tolower as non-negative values,
    // which is what it accepts.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// application/json, or any "+json" media type, whatever its parameters.
bool isJsonContentType(const std::optional<std::string>& contentType)
{
    if (!contentType)
        return false;
    // Without a ';' find returns npos and substr keeps the whole value; with one, only the media
    // type before the parameters is kept, so "Application/JSON ; charset=utf-8" becomes
    // "application/json" after lowering and the space removal below.
    std::string type = lower(contentType->substr(0, contentType->find(';')));
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }), type.end());
    // The size check demands something before "+json": a bare "+json" (five characters) is
    // rejected, while "application/problem+json" passes.
    return type == "application/json" || (type.size() > 5 && type.ends_with("+json"));
}

void checkStatus(const HttpResponse& response)
{
    // 1xx and 3xx replies fail here just as 4xx and 5xx do.
    if (response.status < 200 || response.status > 299)
        throw Exception("The package server answered with status " + std::to_string(response.status));
}

} // namespace

KSDepotClient::KSDepotClient(std::string baseUrl, HttpOptions options)
    : m_baseUrl(std::move(baseUrl))
    , m_options(options)
{ }

std::string KSDepotClient::segment(std::string_view text)
{
    // These three are refused before encoding because the server would resolve them as the current
    // or parent directory rather than as a name.
    if (text.empty() || text == "." || text == "..")
        throw Exception("Refused a path segment for the package server: \"" + std::string(text) + "\"");
    return encodePathSegment(text);
}

std::string KSDepotClient::packageUrl(std::string_view name) const
{
    return m_baseUrl + "/api/packages/" + segment(name);
}

std::string
KSDepotClient::installerUrl(std::string_view name, std::string_view version, std::string_view fileName) const
{
    return m_baseUrl + "/api/installers/" + segment(name) + "/versions/" + segment(version) + "/" + segment(fileName);
}

std::string KSDepotClient::recordUrl(std::string_view name,
                                     std::string_view version,
                                     std::string_view user,
                                     std::string_view host) const
{
    return m_baseUrl + "/api/record/" + segment(name) + "/" + segment(version) + "/" + segment(user) + "/"
        + segment(host) + "/macos";
}

std::string KSDepotClient::pageUrl(std::string_view name) const
{
    return m_baseUrl + "/packages/" + segment(name);
}

nlohmann::json KSDepotClient::decodeBody(const HttpResponse& response)
{
    // An empty body gives null before the content type is looked at, so an empty reply labelled
    // JSON never reaches the parser.
    if (response.body.empty())
        return nullptr;
    const std::string text = response.text();
    // A non-JSON body comes back as a JSON string holding the raw text, unparsed.
    if (!isJsonContentType(response.header("Content-Type")))
        return text;
    checkJsonText(text);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        // The reader's message quotes the text; the server's reply stays out of the logs.
        throw FormatException("The package server's reply is no valid JSON");
    }
}

KSDepotClient::Reply KSDepotClient::get(const std::string& url, StopToken stop) const
{
    HttpClient client(m_options);
    const HttpResponse response = client.get(url, {{"Accept", "application/json"}}, stop);
    // The status is checked before decoding, so the body of an error reply is never parsed or
    // returned.
    checkStatus(response);
    return Reply{response.status, decodeBody(response)};
}

void KSDepotClient::put(const std::string& url, StopToken stop) const
{
    HttpClient client(m_options);
    // No extra headers and no body; the response is used only for its status.
    checkStatus(client.put(url, {}, {}, stop));
}

} // namespace ks
