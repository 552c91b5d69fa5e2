#pragma once

#include <exception>
#include <functional>

namespace ks
{

using UncaughtHandler = std::function<void(std::exception_ptr)>;

// Hands a failure that escaped an event handler, a slot or a microtask to the process-wide
// handler. Without a handler, or when the handler itself fails, it becomes a SEVERE record of the
// logger "Uncaught". Never throws: it is called from the catch blocks of the event loop and of
// the microtask queue.
void reportUncaught(std::exception_ptr error) noexcept;

// Replaces the handler (an empty function restores the default) and returns the previous one.
UncaughtHandler setUncaughtHandler(UncaughtHandler handler);

} // namespace ks
