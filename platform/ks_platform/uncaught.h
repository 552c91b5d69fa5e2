#pragma once

#include <exception>
#include <functional>
#include <utility>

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

// `callback` (no arguments) wrapped so that a failure escaping it goes to reportUncaught right
// there. Qt's GUI libraries are built without exception support: a failure that unwinds through
// their frames to the application's last-resort catch skips their clean-up and leaks what those
// frames held (the timer of a single shot, the copy of an event). Callbacks the kit hands to Qt
// (timers, queued calls, button presses) are wrapped with it.
template <class Callback>
auto guarded(Callback callback)
{
    return [callback = std::move(callback)]() mutable noexcept {
        try {
            callback();
        } catch (...) {
            reportUncaught(std::current_exception());
        }
    };
}

} // namespace ks
