#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks
{

// The folders of a search-path text, in order (separated by ":").
std::vector<std::string> splitSearchPath(std::string_view path);

// The folders of this process's PATH, in order; empty when PATH is unset.
std::vector<std::string> processSearchPath();

// The path of the first regular, executable file called `name` in the given folders, in order.
// Empty and relative folders are skipped, so a lookup never depends on the working directory; a
// name that holds a "/" is never found.
std::optional<std::string> findExecutable(std::string_view name, const std::vector<std::string>& folders);

} // namespace ks
