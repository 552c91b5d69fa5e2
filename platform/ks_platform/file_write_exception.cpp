/*
 * The message and the stored reason make the same choice: the given reason, or code.message() when
 * it is empty.
 */
#include "ks_platform/file_write_exception.h"

namespace ks
{

FileWriteException::FileWriteException(std::filesystem::path path, std::error_code code, std::string reason)
    : Exception("Cannot write \"" + path.string() + "\": " + (reason.empty() ? code.message() : reason))
    , m_path(std::move(path))
    , m_code(code)
    , m_reason(reason.empty() ? code.message() : std::move(reason))
{ }

std::string FileWriteException::toString() const
{
    return "FileWriteException: " + message();
}

} // namespace ks
