#include "pkg_core_ui/widgets/ks_held_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace ks
{
namespace
{

// A release and a press of a held key that a screen reader's round trips have delayed come this
// close; a finger lifts and presses again more slowly.
constexpr qint64 kRepeatGapMs = 50;
// A key held down repeats well within this (the first repeat comes after the system's delay).
constexpr qint64 kHeldMs = 2000;

// Whether `receiver` is where a key event's delivery starts: the focused widget, else the window.
bool startsDelivery(const QWidget* receiver)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus ? receiver == focus : receiver->isWindow();
}

} // namespace

KSHeldKeys::KSHeldKeys()
    : QObject(qApp)
{
    m_clock.start();
    qApp->installEventFilter(this);
}

KSHeldKeys& KSHeldKeys::instance()
{
    static KSHeldKeys* watcher = new KSHeldKeys;
    return *watcher;
}

bool KSHeldKeys::isRepeat(const QKeyEvent* press)
{
    KSHeldKeys& keys = instance();
    return press == keys.m_last.event ? keys.m_last.repeat : keys.judge(press).repeat;
}

const KSHeldKeys::Verdict& KSHeldKeys::judge(const QKeyEvent* press)
{
    Key& key = m_keys[press->key()];
    const qint64 now = m_clock.elapsed();
    // A key held down goes on repeating; one whose release never came here (a reader kept it) is
    // down no longer after a while.
    const bool down = key.down && now - key.pressedAtClock < kHeldMs;
    bool repeat = press->isAutoRepeat() || down;
    if (!repeat && key.released) {
        // A time stamp of 0 is none: the copy a screen reader's bridge delivers (posted, so not
        // spontaneous), or a key that a test sends.
        if (press->timestamp() != 0)
            repeat = press->timestamp() == key.releasedAt;
        else if (!press->spontaneous())
            repeat = now - key.releasedAtClock < kRepeatGapMs;
    }
    key.down = true;
    key.pressedAtClock = now;
    m_last = Verdict{press, repeat};
    return m_last;
}

bool KSHeldKeys::eventFilter(QObject* watched, QEvent* event)
{
    // What reaches a widget: a screen reader's bridge takes the system's key events at the window
    // and hands on copies of its own.
    if (event->type() == QEvent::ApplicationDeactivate) {
        // A key let go in another program's window is never heard of here.
        m_keys.clear();
        m_last = {};
    }
    const auto* receiver = qobject_cast<const QWidget*>(watched);
    if (!receiver)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (event != m_last.event || startsDelivery(receiver))
            judge(static_cast<const QKeyEvent*>(event));
        break;
    case QEvent::KeyRelease: {
        const auto* release = static_cast<const QKeyEvent*>(event);
        Key& key = m_keys[release->key()];
        key.down = false;
        key.released = true;
        key.releasedAt = release->timestamp();
        key.releasedAtClock = m_clock.elapsed();
        m_last = {};
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ks
