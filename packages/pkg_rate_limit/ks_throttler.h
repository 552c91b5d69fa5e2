#pragma once

#include "pkg_rate_limit/ks_debouncer.h"

namespace ks
{

// Passes a value after a quiet spell at once and opens a window of 100 ms; of the values inside
// the window only the last passes, at its end. The window is never extended.
template <class T>
class KSThrottler : public StreamTransformer<T>
{
public:
    explicit KSThrottler(TimerFactory timers = qtTimerFactory())
        : m_debounce(std::chrono::milliseconds(100), std::chrono::milliseconds(100), true, true, std::move(timers))
    { }

    Stream<T> bind(Stream<T> source) const override { return m_debounce.bind(std::move(source)); }

private:
    KSDebouncer<T> m_debounce;
};

} // namespace ks
