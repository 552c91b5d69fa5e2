/*
 * Backs TimerFactory with single-shot, precise QTimers. Each handle owns one unparented QTimer,
 * which it stops and schedules for deletion when dropped.
 */
#include "pkg_rate_limit/timer_factory.h"

#include "ks_platform/uncaught.h"

#include <QTimer>

namespace ks
{
namespace
{

class QtTimerHandle : public TimerHandle
{
public:
    QtTimerHandle(std::chrono::milliseconds delay, std::function<void()> onFire)
        : m_timer(new QTimer)
    {
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        // With the timer as the connection's context, the connection goes when the timer is
        // deleted, so a callback never outlives it.
        QObject::connect(m_timer, &QTimer::timeout, m_timer, guarded(std::move(onFire)));
        m_timer->start(delay);
    }

    ~QtTimerHandle() override
    {
        // The handle may be dropped inside the timer's own callback: stop now, delete later.
        m_timer->stop();
        m_timer->deleteLater();
    }

private:
    QTimer* m_timer;
};

} // namespace

TimerFactory qtTimerFactory()
{
    return [](std::chrono::milliseconds delay, std::function<void()> onFire) -> std::unique_ptr<TimerHandle> {
        return std::make_unique<QtTimerHandle>(delay, std::move(onFire));
    };
}

} // namespace ks
