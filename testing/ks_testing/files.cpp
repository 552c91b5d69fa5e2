/*
 * Small file helpers for tests: read a file's bytes whole, overwrite a file with given bytes, and
 * list a folder's entry names in sorted order.
 */
#include "ks_testing/files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace ks::testing
{

std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // Binary mode avoids any newline translation. A stream that failed to open yields no
    // characters, so the result is "".
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes)
{
    // The temporary stream truncates the file and is flushed and closed at the end of the
    // statement.
    std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    // directory_iterator throws filesystem_error when `folder` cannot be opened.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted because directory_iterator gives no particular order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace ks::testing
