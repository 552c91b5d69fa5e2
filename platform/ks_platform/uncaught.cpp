#include "ks_platform/uncaught.h"

#include "ks_platform/exception.h"
#include "ks_platform/logger.h"

#include <mutex>

namespace ks
{
namespace
{

std::mutex g_mutex;
UncaughtHandler g_handler;

} // namespace

void reportUncaught(std::exception_ptr error) noexcept
{
    UncaughtHandler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_handler;
    }
    if (handler) {
        try {
            handler(error);
            return;
        } catch (...) {
            // A failing handler must not take the event loop down; fall back to the log.
        }
    }
    try {
        std::string stack;
        try {
            std::rethrow_exception(error);
        } catch (const Exception& e) {
            stack = e.stackTrace();
        } catch (...) { }
        Logger::get("Uncaught").severe(describeException(error), error, stack);
    } catch (...) {
        // A log listener failed on the report itself: nothing is left to tell. Throwing from here
        // would leave the event loop or a draining microtask queue half-way.
    }
}

UncaughtHandler setUncaughtHandler(UncaughtHandler handler)
{
    std::lock_guard lock(g_mutex);
    std::swap(g_handler, handler);
    return handler;
}

} // namespace ks
