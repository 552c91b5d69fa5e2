#pragma once

#include <string>

namespace ks
{

// How a scroll view behaves when a drag or a fling reaches an edge: it stops there (clamping) or
// runs a little past it and springs back (bouncing). Absent where a view takes one: the platform's
// default, which on the desktop is clamping.
enum class KSScrollPhysics
{
    clamping,
    bouncing,
};

// "KSScrollPhysics.clamping", ...
std::string toString(KSScrollPhysics physics);

} // namespace ks
