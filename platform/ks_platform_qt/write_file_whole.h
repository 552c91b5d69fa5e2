#pragma once

#include <filesystem>
#include <string_view>

namespace ks
{

// Writes `bytes` to `path` whole or not at all: into a temporary file in the same folder, flushed
// to disk, then renamed over `path` (a new file gets the usual permissions, an existing one keeps
// its own). On failure `path` is left as it was, no temporary file stays behind, and a
// ks::Exception names the path and the reason.
void writeFileWhole(const std::filesystem::path& path, std::string_view bytes);

} // namespace ks
