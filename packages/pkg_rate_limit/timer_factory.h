#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace ks
{

// A started one-shot timer; destroying the handle cancels it.
class TimerHandle
{
public:
    virtual ~TimerHandle() = default;
};

// Starts a one-shot timer that calls `onFire` after `delay` on the calling thread. The rate
// limiters take one, so that tests can run them on a fake clock. `onFire` may drop its own handle
// and still run to its end.
using TimerFactory
    = std::function<std::unique_ptr<TimerHandle>(std::chrono::milliseconds delay, std::function<void()> onFire)>;

// One-shot QTimers on the calling thread's event loop.
TimerFactory qtTimerFactory();

} // namespace ks
