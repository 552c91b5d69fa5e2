#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ks::testing
{

// The bytes of `file`, whole; "" for a file that cannot be read.
std::string readBytes(const std::filesystem::path& file);

// Makes `file` hold `bytes`, as they are.
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

// The names of what `folder` holds, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

} // namespace ks::testing
