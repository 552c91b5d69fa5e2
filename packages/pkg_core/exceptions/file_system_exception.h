#pragma once

#include "ks_platform/exception.h"

#include <string>
#include <system_error>

namespace ks
{

// A failed file-system operation: what was attempted, on which path, and the system's reason.
class FileSystemException : public Exception
{
public:
    FileSystemException(const std::string& message, const std::string& path, std::error_code osError = {});

    const std::string& path() const { return m_path; }
    std::error_code osError() const { return m_osError; }

    // "FileSystemException: <message>, path = '<path>'" and, when the system gave a reason,
    // " (OS Error: <reason>, errno = <n>)".
    std::string toString() const override;

private:
    std::string m_path;
    std::error_code m_osError;
};

} // namespace ks
