#include "ks_platform_qt/ks_application.h"

#include "ks_platform/microtasks.h"
#include "ks_platform/uncaught.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QIcon>

namespace ks
{
namespace
{

// Per thread: notify() runs on every thread that has an event loop.
thread_local int t_dispatchDepth = 0;
thread_local bool t_isUiThread = false;

void drainGuarded()
{
    try {
        Microtasks::drain();
    } catch (...) {
        // drain() guards each task; this only catches a failure of the queue itself.
        reportUncaught(std::current_exception());
    }
}

} // namespace

KSApplication::KSApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    t_isUiThread = true;
    // Lets the desktop match the windows to the desktop entry and its icon (the Wayland app id).
    setDesktopFileName(applicationName());
    const QString icon = QStringLiteral(":/ks/application_icon.svg");
    if (QFile::exists(icon))
        setWindowIcon(QIcon(icon));
    // Anything posted outside a dispatch (before exec(), by a test body) runs once the loop idles.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, &drainGuarded);
}

KSApplication::~KSApplication()
{
    t_isUiThread = false;
}

bool KSApplication::isUiThread()
{
    return t_isUiThread;
}

bool KSApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    ++t_dispatchDepth;
    try {
        handled = QApplication::notify(receiver, event);
    } catch (...) {
        reportUncaught(std::current_exception());
    }
    --t_dispatchDepth;
    if (t_dispatchDepth == 0 && t_isUiThread)
        drainGuarded();
    return handled;
}

} // namespace ks
