#pragma once

#include <string>

namespace ks
{

// The calling thread's stack as text, one frame a line ("#<n>  <function> (<module>)"), with the
// frames of this function and `skip` more left out.
std::string captureStackTrace(int skip = 0);

} // namespace ks
