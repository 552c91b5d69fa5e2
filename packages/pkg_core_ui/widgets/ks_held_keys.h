#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <map>

class QKeyEvent;
class QWidget;

namespace ks
{

// Tells the first press of a key from the presses that a key held down repeats. Qt marks a repeat
// with its auto-repeat flag, but on X11 the flag is missed when other events come between a
// repeat's release and its press; so a press is also a repeat when its key is down already, or
// when it comes at the time stamp of that key's last release. While a screen reader listens to
// the keyboard, Qt hands each key on to it and delivers a copy afterwards, without its time stamp
// (and the round trips pull a repeat's release and press apart by up to some 30 ms on a busy
// machine): such a press is a repeat when it comes within 50 ms of the key's release, sooner than
// a finger lifts and presses again. Only the keys that reach a widget count. Watches the
// application's key events from its first use on. User-interface thread only.
class KSHeldKeys : public QObject
{
public:
    // Whether `press` (a key press on its way to a widget) repeats a key held down.
    static bool isRepeat(const QKeyEvent* press);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Key
    {
        bool down = false;
        bool released = false;
        quint64 releasedAt = 0;
        qint64 releasedAtClock = 0;
        qint64 pressedAtClock = 0;
    };
    struct Verdict
    {
        const QEvent* event = nullptr;
        bool repeat = false;
    };

    KSHeldKeys();
    static KSHeldKeys& instance();
    // The verdict on `press`, worked out anew.
    const Verdict& judge(const QKeyEvent* press);

    QElapsedTimer m_clock;
    std::map<int, Key> m_keys;
    // The press on its way: it passes the focused widget first, then the widgets that hold it.
    Verdict m_last;
};

} // namespace ks
