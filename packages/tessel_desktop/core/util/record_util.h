#pragma once

#include <string_view>

namespace ks
{

// A back-end record id: not blank and "#", digits, ":", digits, with nothing before or after.
bool isRecordId(std::string_view text);

} // namespace ks
