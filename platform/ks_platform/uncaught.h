#pragma once

#include <exception>
#include <functional>

namespace ks
{

using UncaughtHandler = std::function<void(std::exception_ptr)>;

// Hands a failure that escaped an event handler, a slot or a microtask to the process-wide
// handler. Without a handler it becomes a SEVERE record of the logger "Uncaught".
void reportUncaught(std::exception_ptr error);

// Replaces the handler (an empty function restores the default) and returns the previous one.
UncaughtHandler setUncaughtHandler(UncaughtHandler handler);

} // namespace ks
