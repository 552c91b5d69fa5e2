#pragma once

#include "ks_platform/exception.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace ks
{

// A file that could not be written whole: which file, the system's error and its words for it.
// The message reads "Cannot write "<path>": <reason>".
class FileWriteException : public Exception
{
public:
    // `reason` defaults to the system's words for `code`.
    FileWriteException(std::filesystem::path path, std::error_code code, std::string reason = {});

    const std::filesystem::path& path() const { return m_path; }
    // What went wrong, for those who say it in words of their own.
    std::error_code code() const { return m_code; }
    // The system's words for what went wrong ("No space left on device").
    const std::string& reason() const { return m_reason; }

    // "FileWriteException: <message>"
    std::string toString() const override;

private:
    std::filesystem::path m_path;
    std::error_code m_code;
    std::string m_reason;
};

} // namespace ks
