#pragma once

#include <filesystem>
#include <string>

// Helpers on a file path. They work on the path's text as written (no symbolic links resolved,
// nothing read from disk except by deleteSyncIfExists).
namespace ks
{

// The absolute path (a relative one taken from the working directory) with "." and empty pieces
// dropped and each ".." removed with the piece before it; a ".." with nothing before it stays.
std::filesystem::path resolvedPath(const std::filesystem::path& file);
// folder + "/" + file, with every "//" then made "/" in one left-to-right pass.
std::filesystem::path withParent(const std::filesystem::path& file, const std::filesystem::path& folder);
// The file in the same folder with its name cut before the last "." and `extension` appended; a
// "." goes between unless `extension` starts with one.
std::filesystem::path changeExtension(const std::filesystem::path& file, const std::string& extension);
// The last piece of the path split at getPathSeparator().
std::string getName(const std::filesystem::path& file);
// "\" when the path holds one, otherwise "/".
std::string getPathSeparator(const std::filesystem::path& file);
// Deletes the file (not a folder) when it exists and returns true; false when there is none.
// Throws FileSystemException when it exists but cannot be deleted.
bool deleteSyncIfExists(const std::filesystem::path& file);

} // namespace ks
