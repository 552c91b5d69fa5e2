#pragma once

#include <QApplication>

namespace ks
{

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
class KSApplication : public QApplication
{
    Q_OBJECT

public:
    KSApplication(int& argc, char** argv);
    ~KSApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // True on the thread that created the application object.
    static bool isUiThread();
};

} // namespace ks
