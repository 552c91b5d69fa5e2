#pragma once

#include <chrono>
#include <cstdint>

namespace ks
{

// The one source of the current time. Code that stamps log entries or names files reads the time
// here, so tests can fix it (see ks::testing::TestClock).
class Clock
{
public:
    using TimePoint = std::chrono::sys_time<std::chrono::microseconds>;

    virtual ~Clock() = default;

    static TimePoint now();
    static std::int64_t currentMillisecondsSinceEpoch();

protected:
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    virtual TimePoint currentTime() const;

    // Puts `clock` in place of the system clock for every thread until resetInstance(); the caller
    // keeps it alive meanwhile.
    static void setInstance(const Clock* clock);
    static void resetInstance();
};

} // namespace ks
