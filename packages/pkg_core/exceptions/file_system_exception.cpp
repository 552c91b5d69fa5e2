/*
 * Carries the message, path, system error and optional link target of a file-system failure, and
 * formats them as text. A factory marks the case of a file standing where a folder should be.
 */
#include "pkg_core/exceptions/file_system_exception.h"

#include <utility>

namespace ks
{

FileSystemException::FileSystemException(const std::string& message,
                                         const std::string& path,
                                         std::error_code osError,
                                         std::optional<std::string> linkTarget)
    : Exception(message)
    , m_path(path)
    , m_osError(osError)
    , m_linkTarget(std::move(linkTarget))
{ }

FileSystemException FileSystemException::fileInPlaceOfFolder(const std::string& message, const std::string& path)
{
    FileSystemException failure(message, path, std::make_error_code(std::errc::not_a_directory));
    // No constructor parameter sets this flag, so only this factory marks it, always with
    // not_a_directory.
    failure.m_fileInPlaceOfFolder = true;
    return failure;
}

std::string FileSystemException::toString() const
{
    std::string text = "FileSystemException: " + message() + ", path = '" + m_path + "'";
    // An empty error_code tests false, so the OS part is left out when no reason was given.
    if (m_osError)
        text += " (OS Error: " + m_osError.message() + ", errno = " + std::to_string(m_osError.value()) + ")";
    return text;
}

} // namespace ks
