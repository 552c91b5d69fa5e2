/*
 * Checks for a renderer for files: mutool, when its version is recent enough, or ImageMagick's
 * convert. Both are looked up once in the search path, and the answer is cached. The check throws
 * an install hint only when neither tool is found.
 */
#include "pkg_local_services/services/file_render_service.h"

#include "ks_platform/executable_lookup.h"
#include "ks_platform/semver.h"
#include "pkg_local_services/exceptions/local_service_not_present_exception.h"

#include <algorithm>
#include <filesystem>

namespace ks
{
namespace
{

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // Strips blanks at both ends: "  1.24.0\n" gives "1.24.0", and an all-blank text gives an
    // empty one.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool fileExists(const std::string& path)
{
    std::error_code ignored;
    // An empty path is false without a filesystem call, and a filesystem error also gives false.
    return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

} // namespace

FileRenderService::FileRenderService(std::vector<std::string> folders, ProcessRunner run)
    : m_folders(std::move(folders))
    , m_run(std::move(run))
{ }

std::vector<std::string> FileRenderService::defaultFolders()
{
    // The process's search path comes first, then the two Homebrew folders.
    std::vector<std::string> folders = processSearchPath();
    folders.insert(folders.end(), {"/usr/local/bin", "/opt/homebrew/bin"});
    return folders;
}

bool FileRenderService::isPresent()
{
    if (m_present)
        return *m_present;
    m_mutool = findExecutable("mutool", m_folders).value_or("");
    m_convert = findExecutable("convert", m_folders).value_or("");

    if (!m_mutool.empty()) {
        const ProcessResult result = m_run(m_mutool, {"draw", "-v"}, versionTimeout);
        if (!result.timedOut) {
            // Both streams are joined, and newlines become spaces so that the marker can match
            // wherever the version line falls.
            std::string text = result.standardOutput + result.standardError;
            std::replace(text.begin(), text.end(), '\n', ' ');
            constexpr std::string_view marker = " version ";
            if (const std::size_t at = text.find(marker); at != std::string::npos) {
                // Older releases cannot render every file this program hands them.
                const std::string_view version = trimmed(std::string_view(text).substr(at + marker.size()));
                // The text after the marker is parsed, so "mutool version 1.23.0" drops mutool,
                // and convert may still serve. A timeout or a missing marker keeps mutool.
                if (Version::parse(version) < Version(1, 24, 0))
                    m_mutool.clear();
            }
        }
    }

    if (m_mutool.empty() && m_convert.empty())
        throw LocalServiceNotPresentException(
            "Use 'brew install mupdf-tools ffmpeg imagemagick' to install MuPDF, ffmpeg and ImageMagick.");
    // The tools were found, but they must be regular files; if neither is, the check answers false
    // rather than throwing.
    m_present = fileExists(m_mutool) || fileExists(m_convert);
    return *m_present;
}

} // namespace ks
