#pragma once

#include <QObject>

#include <map>

class QKeyEvent;

namespace ks
{

// Tells the first press of a key from the presses that a key held down repeats. Qt marks a repeat
// with its auto-repeat flag, but on X11 the flag is missed when other events come between a
// repeat's release and its press; so a press is also a repeat when its key is down already, or
// when it comes at the time stamp of that key's last release. Watches the application's key
// events from its first use on. User-interface thread only.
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
        unsigned long releasedAt = 0;
        bool released = false;
    };
    struct Verdict
    {
        const QEvent* event = nullptr;
        int key = 0;
        unsigned long at = 0;
        bool repeat = false;
    };

    KSHeldKeys();
    static KSHeldKeys& instance();
    // Works out `press`'s verdict when it is new; a press passes each widget on its way up.
    const Verdict& judge(const QKeyEvent* press);

    std::map<int, Key> m_keys;
    Verdict m_last;
};

} // namespace ks
