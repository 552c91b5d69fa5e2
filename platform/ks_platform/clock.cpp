/*
 * now() reads through an atomic pointer to an installed Clock, falling back to the system clock
 * floored to microseconds; setInstance and resetInstance swap that pointer for all threads.
 */
#include "ks_platform/clock.h"

#include <atomic>

namespace ks
{
namespace
{

std::atomic<const Clock*> g_instance{nullptr};

} // namespace

Clock::TimePoint Clock::now()
{
    // The acquire load pairs with the release store in setInstance, so writes made before
    // installing a clock are visible here.
    if (const Clock* clock = g_instance.load(std::memory_order_acquire))
        return clock->currentTime();
    return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

std::int64_t Clock::currentMillisecondsSinceEpoch()
{
    // floor rounds down, also before the epoch: -1500 µs gives -2 ms.
    return std::chrono::floor<std::chrono::milliseconds>(now()).time_since_epoch().count();
}

Clock::TimePoint Clock::currentTime() const
{
    return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

void Clock::setInstance(const Clock* clock)
{
    g_instance.store(clock, std::memory_order_release);
}

void Clock::resetInstance()
{
    g_instance.store(nullptr, std::memory_order_release);
}

} // namespace ks
