#pragma once

#include <string>

namespace ks
{

// A new time-based (version 1) UUID in its lower-case text form.
std::string uuidV1();

} // namespace ks
