#pragma once

// Header only; tests that include it link ks_testing_qt.

#include <QAnimationDriver>
#include <QCoreApplication>

#include <algorithm>
#include <chrono>

namespace ks::testing
{

// Qt's animations of the calling thread run on this clock while the object lives: they move only
// when advance() is called, in steps of at most one frame, so an animation's end is reached without
// waiting and its steps in between are seen as they would be.
class FakeAnimationClock : public QAnimationDriver
{
public:
    FakeAnimationClock() { install(); }
    ~FakeAnimationClock() override { uninstall(); }
    FakeAnimationClock(const FakeAnimationClock&) = delete;
    FakeAnimationClock& operator=(const FakeAnimationClock&) = delete;

    // Since the driver last started, as Qt expects of a driver.
    qint64 elapsed() const override { return m_now - m_startedAt; }

    // Our own steps only: no real frame ever moves the clock.
    void advance() override { }

    void advance(std::chrono::milliseconds step)
    {
        const qint64 until = m_now + step.count();
        do {
            // Qt starts an animation's ticking by a queued call that queues another; both are due
            // before the next frame, or the animation would lose that frame's time.
            for (int pass = 0; pass < 3; ++pass)
                QCoreApplication::sendPostedEvents();
            m_now = std::min(until, m_now + kFrame);
            if (isRunning())
                advanceAnimation();
        } while (m_now < until);
        QCoreApplication::sendPostedEvents();
    }

protected:
    void start() override
    {
        m_startedAt = m_now;
        QAnimationDriver::start();
    }

private:
    static constexpr qint64 kFrame = 16;
    qint64 m_now = 0;
    qint64 m_startedAt = 0;
};

} // namespace ks::testing
