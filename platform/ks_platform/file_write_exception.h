#pragma once

#include "ks_platform/exception.h"

#include <filesystem>
#include <string>

namespace ks
{

// A file that could not be written whole: which file, and the system's reason.
// The message reads "Cannot write "<path>": <reason>".
class FileWriteException : public Exception
{
public:
    FileWriteException(std::filesystem::path path, std::string reason);

    const std::filesystem::path& path() const { return m_path; }
    // The system's words for what went wrong ("No space left on device").
    const std::string& reason() const { return m_reason; }

    // "FileWriteException: <message>"
    std::string toString() const override;

private:
    std::filesystem::path m_path;
    std::string m_reason;
};

} // namespace ks
