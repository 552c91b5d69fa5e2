/*
 * Resolves the package server address. stringFromEnvironment starts from the build's PUBLISH_TO
 * constant, then walks up from the working directory looking for ks_build.env. If the file holds a
 * PUBLISH_TO that passes the http-with-host check, that value is returned instead. A failure to
 * look for or read the file throws, and so does text that is not a JSON object; a missing file or
 * key, or an unacceptable value, falls back to the build's value. kPubHostedUrl caches the result
 * for each thread.
 */
#include "pkg_core/utils/environment.h"

#include "pkg_core/exceptions/file_system_exception.h"

#include "build_settings.h"
#include "ks_platform/format_exception.h"
#include "ks_platform/logger.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace ks
{
namespace
{

namespace fs = std::filesystem;

constexpr const char* kFileName = "ks_build.env";

// The first ks_build.env from the working directory up to the root.
std::optional<fs::path> findEnvironmentFile()
{
    // The loop stops at the root, whose parent_path is itself. The error_code overload lets a
    // failed existence check throw a FileSystemException instead of being read as "not found".
    for (fs::path folder = fs::current_path();; folder = folder.parent_path()) {
        const fs::path candidate = folder / kFileName;
        std::error_code error;
        const bool found = fs::exists(candidate, error);
        if (error)
            throw FileSystemException("Cannot check existence of file", candidate.string(), error);
        if (found)
            return candidate;
        if (folder == folder.parent_path())
            return std::nullopt;
    }
}

std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as bytes. A file that failed to open yields empty text, so the is_open
    // check after the read is what reports it.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad())
        throw FileSystemException("Cannot read file", file.string(), std::make_error_code(std::errc::io_error));
    return text;
}

// An absolute http or https address with a host: "http[s]://" (scheme in any case), then an
// authority whose host part is not empty, and no blanks or control characters anywhere.
bool isHttpAddressWithHost(const std::string& text)
{
    for (const char c : text) {
        // Bytes up to space, and DEL, are refused before any splitting, so later steps never see
        // blanks or control characters. Bytes above 0x7F pass.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return false;
    }
    const auto separator = text.find("://");
    if (separator == std::string::npos)
        return false;
    std::string scheme = text.substr(0, separator);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https")
        return false;
    const std::string rest = text.substr(separator + 3);
    std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    std::string host;
    // A bracketed address literal must be closed. Its host is the text between the brackets, so
    // "[]" counts as no host.
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string::npos)
            return false;
        host = authority.substr(1, close - 1);
    } else {
        // Otherwise everything from the first colon is cut off, so an authority of ":80" leaves an
        // empty host.
        host = authority.substr(0, authority.find(':'));
    }
    return !host.empty();
}

} // namespace

std::string stringFromEnvironment()
{
    const std::string fromBuild = build::kPublishTo;
    const std::optional<fs::path> file = findEnvironmentFile();
    if (!file)
        return fromBuild;

    nlohmann::ordered_json settings;
    try {
        settings = nlohmann::ordered_json::parse(readText(*file));
    } catch (const nlohmann::json::exception& error) {
        throw FormatException(file->string() + ": " + error.what());
    }
    if (!settings.is_object())
        throw FormatException(file->string() + ": not a JSON object");

    const auto entry = settings.find("PUBLISH_TO");
    if (entry == settings.end())
        return fromBuild;
    // A value that is not text is dumped in its JSON form, so the number 5 becomes the text "5"
    // and then fails the address check with the warning.
    const std::string value = entry->is_string() ? entry->get<std::string>() : entry->dump();
    if (!isHttpAddressWithHost(value)) {
        Logger::get("Environment")
            .warning("Ignoring PUBLISH_TO of " + file->string() + ": not an absolute http or https address");
        return fromBuild;
    }
    return value;
}

const std::string& kPubHostedUrl()
{
    // Kept only after a successful read, so a failing file is read again next time.
    thread_local std::optional<std::string> url;
    if (!url)
        url = stringFromEnvironment();
    // Once set, url is never reset, so the returned reference stays valid for the life of the
    // thread.
    return *url;
}

} // namespace ks
