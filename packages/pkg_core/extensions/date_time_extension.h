#pragma once

#include <string>

namespace ks
{

class DateTime;

// The ISO-8601 text with every "T" made "_" and every ":" and "." made "-", fit for a file name:
// 2025-01-07_10-56-09-123 (three more digits when the microseconds are not 0).
std::string toPathSuitableString(const DateTime& value);

} // namespace ks
