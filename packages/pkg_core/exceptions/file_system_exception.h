#pragma once

#include "ks_platform/exception.h"

#include <optional>
#include <string>
#include <system_error>

namespace ks
{

// A failed file-system operation: what was attempted, on which path, and the system's reason.
class FileSystemException : public Exception
{
public:
    FileSystemException(const std::string& message,
                        const std::string& path,
                        std::error_code osError = {},
                        std::optional<std::string> linkTarget = std::nullopt);

    const std::string& path() const { return m_path; }
    std::error_code osError() const { return m_osError; }
    // Where the link at path() leads, when the link is the cause: then osError() is "no such file"
    // for a link that leads nowhere and "not a directory" for one that leads to something else than
    // a folder.
    const std::optional<std::string>& linkTarget() const { return m_linkTarget; }
    // A file stands where a folder should be, at path() itself (not behind a link): osError() is
    // then "not a directory".
    bool fileInPlaceOfFolder() const { return m_fileInPlaceOfFolder; }
    // Such a failure: `message`, for the file at `path`.
    static FileSystemException fileInPlaceOfFolder(const std::string& message, const std::string& path);

    // "FileSystemException: <message>, path = '<path>'" and, when the system gave a reason,
    // " (OS Error: <reason>, errno = <n>)".
    std::string toString() const override;

private:
    std::string m_path;
    std::error_code m_osError;
    std::optional<std::string> m_linkTarget;
    bool m_fileInPlaceOfFolder = false;
};

} // namespace ks
