#include "ks_platform_qt/ks_application.h"

#include "ks_platform_qt/held_keys.h"
#include "ks_platform_qt/window_system.h"

#include "ks_platform/microtasks.h"
#include "ks_platform/uncaught.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QWindow>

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

// A repeat of a held key, made from the press the window system sent: the same key, text, time
// and origin (a spontaneous event stays one), as a repeat press or release.
class RepeatedKey final : public QKeyEvent
{
public:
    RepeatedKey(const QKeyEvent& press, QEvent::Type type)
        : QKeyEvent(press)
    {
        t = type;
        m_autoRepeat = true;
    }
};

// Whether a shortcut fires again for each repeat of its key held down.
bool takesRepeats(const QObject* shortcut)
{
    if (const auto* own = qobject_cast<const QShortcut*>(shortcut))
        return own->autoRepeat();
    if (const auto* action = qobject_cast<const QAction*>(shortcut))
        return action->autoRepeat();
    return true;
}

} // namespace

struct KSApplication::Press
{
    std::uint32_t code = 0;
    std::uint64_t timestamp = 0;
    HeldKeys::Press delivery = HeldKeys::Press::asItIs;
};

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
    // A key's release may go elsewhere once the focus leaves the window it went down in.
    connect(this, &QGuiApplication::focusWindowChanged, this, [this] {
        if (m_heldKeys)
            m_heldKeys->forgetReleased();
    });
    if (platformName() == u"xcb") {
        WindowSystem::repeatHeldKeysWithoutRelease();
        trackHeldKeys(&WindowSystem::isKeyDown);
    }
}

KSApplication::~KSApplication()
{
    t_isUiThread = false;
}

void KSApplication::trackHeldKeys(std::function<bool(std::uint32_t)> isDown)
{
    m_heldKeys = isDown ? std::make_unique<HeldKeys>(std::move(isDown)) : nullptr;
    m_press.reset();
}

bool KSApplication::isUiThread()
{
    return t_isUiThread;
}

bool KSApplication::notify(QObject* receiver, QEvent* event)
{
    // A key event from the window system goes to its window first, and from there to the widgets. A
    // press is offered to the shortcuts before that, as a shortcut override (to the window too).
    if (m_heldKeys && event->spontaneous() && receiver->isWindowType()) {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            notePress(static_cast<const QKeyEvent*>(event));
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return deliverKey(receiver, static_cast<QKeyEvent*>(event));
        default:
            break;
        }
    }
    // A repeat Qt did not find, on its way to a shortcut that takes none: taken, as Qt takes one it
    // found itself, and the press goes no further.
    if (event->type() == QEvent::Shortcut && m_press && m_press->delivery != HeldKeys::Press::asItIs
        && !takesRepeats(receiver))
        return true;
    return dispatch(receiver, event);
}

void KSApplication::notePress(const QKeyEvent* key)
{
    m_press.reset();
    const std::uint32_t code = key->nativeScanCode();
    if (code != 0)
        m_press = std::make_unique<Press>(
            Press{code, key->timestamp(), m_heldKeys->press(code, key->timestamp(), key->isAutoRepeat())});
}

bool KSApplication::deliverKey(QObject* window, QKeyEvent* key)
{
    // The press the shortcuts were offered, if this is it; the next key event ends it either way.
    const std::unique_ptr<Press> noted = std::move(m_press);
    // Only the keyboard's own events carry the key's native code; made-up ones go as they are.
    const std::uint32_t code = key->nativeScanCode();
    if (code == 0)
        return dispatch(window, key);
    if (key->type() == QEvent::KeyRelease) {
        m_heldKeys->release(code, key->timestamp(), key->isAutoRepeat());
        return dispatch(window, key);
    }
    const HeldKeys::Press press = noted && noted->code == code && noted->timestamp == key->timestamp()
        ? noted->delivery
        : m_heldKeys->press(code, key->timestamp(), key->isAutoRepeat());
    if (press == HeldKeys::Press::asItIs)
        return dispatch(window, key);
    const QPointer<QObject> target(window);
    if (press == HeldKeys::Press::asRepeatAfterARelease) {
        RepeatedKey release(*key, QEvent::KeyRelease);
        dispatch(window, &release);
        if (!target)
            return true;
    }
    RepeatedKey repeat(*key, QEvent::KeyPress);
    const bool handled = dispatch(window, &repeat);
    key->setAccepted(repeat.isAccepted());
    return handled;
}

bool KSApplication::dispatch(QObject* receiver, QEvent* event)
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
