#pragma once

#include <QApplication>

#include <cstdint>
#include <functional>
#include <memory>

class QKeyEvent;

namespace ks
{

class HeldKeys;

// The application object of every window of the kit, and of the widget tests.
//
// It gives the user-interface thread the run-to-completion rules the kit relies on:
// - The UI thread's microtasks (ks::Microtasks) run right after the outermost event dispatch that
//   posted them returns, before the next event, and whenever the event loop is about to sleep.
//   Code that runs outside any dispatch (start-up before exec(), a test body) has its microtasks
//   run at the next dispatch or when the loop next goes idle.
// - An exception that escapes an event handler, a slot, a timer callback or a queued call on any
//   thread is caught here and handed to ks::reportUncaught; the event counts as not handled and
//   the loop carries on. Microtasks already run under the same kind of guard. This is the last
//   resort: on its way here the exception has unwound through Qt's frames, which are built
//   without exception support and leak what they held, so the kit's own callbacks catch their
//   failures before that (ks::guarded).
//
// A nested event loop (a dialog's exec(), QEventLoop::exec inside a handler) runs the queue when
// it goes idle, i.e. inside the handler that started it; the kit opens dialogs with open()/show()
// for that reason.
//
// On the desktop it carries the program's name: the desktop file name (the program's name, as
// its installed desktop entry is called) and, when the program embeds one at
// :/ks/application_icon.svg, that icon for every window.
//
// A key held down is one press wherever it goes: the keyboard's repeats of it reach the widgets
// marked as repeats (isAutoRepeat()), each a repeat release and a repeat press as Qt tells them,
// also where Qt misses them (X11, see HeldKeys), so that what acts once per press does, and a
// field still types a held letter again. They are marked before anything else sees them, so the
// copies that a screen reader's bridge hands on are marked too. A shortcut that takes no repeats
// (QShortcut, QAction: autoRepeat() false) fires once for a held key, as Qt has it where it finds
// the repeats itself.
class KSApplication : public QApplication
{
    Q_OBJECT

public:
    KSApplication(int& argc, char** argv);
    ~KSApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // True on the thread that created the application object.
    static bool isUiThread();

    // Follows the keys held down in the key events the window system sends, asking `isDown`
    // whether a key is still down when the keyboard focus moves; an empty function stops. On X11
    // this is on from the start; tests turn it on with a keyboard of their own.
    void trackHeldKeys(std::function<bool(std::uint32_t nativeScanCode)> isDown);

private:
    // A press as the window system sent it, and how it is to be delivered.
    struct Press;

    bool dispatch(QObject* receiver, QEvent* event);
    bool deliverKey(QObject* window, QKeyEvent* key);
    void notePress(const QKeyEvent* key);

    std::unique_ptr<HeldKeys> m_heldKeys;
    // The press under way: Qt offers it to the shortcuts before it delivers it, and may deliver it
    // not at all when a shortcut takes it.
    std::unique_ptr<Press> m_press;
};

} // namespace ks
