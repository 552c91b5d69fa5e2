#pragma once

#include "ks_platform/clock.h"

#include <atomic>
#include <chrono>

namespace ks::testing
{

// Fixes the time that ks::Clock reports, for every thread, while the object lives.
class TestClock : public ks::Clock
{
public:
    explicit TestClock(TimePoint start);
    ~TestClock() override;

    void set(TimePoint time) { m_micros.store(time.time_since_epoch().count()); }
    void advance(std::chrono::microseconds step) { m_micros.fetch_add(step.count()); }

protected:
    TimePoint currentTime() const override { return TimePoint(std::chrono::microseconds(m_micros.load())); }

private:
    std::atomic<std::int64_t> m_micros;
};

} // namespace ks::testing
