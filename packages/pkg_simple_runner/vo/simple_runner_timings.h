#pragma once

#include <chrono>

namespace ks
{

// The delays of the runner frame that other parts rely on. Tests shorten them with set(); the
// product keeps the defaults. User-interface thread only.
class SimpleRunnerTimings
{
public:
    // After the end of a run, until the runner stops listening to that run's port.
    std::chrono::milliseconds portClose{5000};
    // How long the runner's red exception notice stays.
    std::chrono::milliseconds exceptionNotice{6000};
    // How long the runner page's ready notice stays.
    std::chrono::milliseconds readyNotice{15000};
    // From the root's first build until it becomes ready (no SQL helper required).
    std::chrono::milliseconds ready{1000};
    // From the moment the window shows until the brew notice, and how long it stays.
    std::chrono::milliseconds brewNoticeDelay{1000};
    std::chrono::milliseconds brewNotice{5000};
    // From a failed start of the SQL helper until its notice, and how long it stays.
    std::chrono::milliseconds sqlNoticeDelay{1000};
    std::chrono::milliseconds sqlNotice{99000};
    // How long the notice of a choice that could not be stored stays.
    std::chrono::milliseconds choiceNotStoredNotice{15000};

    static const SimpleRunnerTimings& current();
    // Replaces the timings until reset(); returns the previous ones.
    static SimpleRunnerTimings set(const SimpleRunnerTimings& timings);
    static void reset();
};

} // namespace ks
