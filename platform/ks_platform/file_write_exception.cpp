#include "ks_platform/file_write_exception.h"

namespace ks
{

FileWriteException::FileWriteException(std::filesystem::path path, std::string reason)
    : Exception("Cannot write \"" + path.string() + "\": " + reason)
    , m_path(std::move(path))
    , m_reason(std::move(reason))
{ }

std::string FileWriteException::toString() const
{
    return "FileWriteException: " + message();
}

} // namespace ks
