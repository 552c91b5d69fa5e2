/*
 * Installs itself as the ks::Clock instance while alive, and removes itself when destroyed.
 */
#include "ks_testing/test_clock.h"

namespace ks::testing
{

TestClock::TestClock(TimePoint start)
    : m_micros(start.time_since_epoch().count())
{
    setInstance(this);
}

TestClock::~TestClock()
{
    resetInstance();
}

} // namespace ks::testing
