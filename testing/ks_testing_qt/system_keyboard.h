#pragma once

// Header only; tests that include it link ks_testing_qt and run on a KSApplication.

#include "ks_platform_qt/ks_application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace ks::testing
{

// The keyboard as the window system hands its keys to the program: each key event to the window
// with the focus, carrying the key's native code and a time stamp, and the application following
// the keys held down, as it does on X11 from the start (the offscreen platform has no server to
// ask: this keyboard tells it which keys are down). One at a time.
class SystemKeyboard
{
public:
    // How the window system sends the repeats of a key held down.
    enum class Repeats
    {
        // Each a release and a press, marked as repeats: where Qt finds them itself.
        marked,
        // Presses alone (X11's detectable auto-repeat).
        pressesAlone,
        // A release and a press at one time stamp, unmarked (X11's usual pair, when Qt did not see the
        // press behind the release, another event having come between).
        unmarkedPairs,
    };

    SystemKeyboard()
    {
        application()->trackHeldKeys([this](std::uint32_t code) { return down.contains(code); });
    }
    ~SystemKeyboard() { application()->trackHeldKeys({}); }
    SystemKeyboard(const SystemKeyboard&) = delete;
    SystemKeyboard& operator=(const SystemKeyboard&) = delete;

    static KSApplication* application() { return static_cast<KSApplication*>(QCoreApplication::instance()); }

    // A key event as the window system sends it to `window`, delivered (with what it posted) before
    // this returns.
    static void send(QWidget* window,
                     QEvent::Type type,
                     std::uint64_t time,
                     std::uint32_t code,
                     bool repeat = false,
                     Qt::Key key = Qt::Key_Return,
                     const QString& text = QStringLiteral("\r"))
    {
        QWindowSystemInterface::handleExtendedKeyEvent(window->windowHandle(), static_cast<ulong>(time), type, key,
                                                       Qt::NoModifier, code, 0, 0, text, repeat);
        QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
    }

    // Holds `key` (Escape, Return, Space) down, to the window with the focus, until it repeated
    // `repeats` times, and lets it up; a while after the key before, as a finger presses again.
    void hold(Qt::Key key, int repeats, Repeats how)
    {
        const std::uint32_t code = key == Qt::Key_Escape ? 9 : key == Qt::Key_Space ? 65 : 36;
        const QString text = key == Qt::Key_Escape ? QStringLiteral("\x1b")
            : key == Qt::Key_Space                 ? QStringLiteral(" ")
                                                   : QStringLiteral("\r");
        const auto sendToFocus = [&](QEvent::Type type, bool repeat) {
            QWidget* window = QApplication::activeWindow();
            ASSERT_NE(window, nullptr) << "no window has the focus";
            send(window, type, m_time, code, repeat, key, text);
        };
        m_time += 500;
        down.insert(code);
        sendToFocus(QEvent::KeyPress, false);
        for (int i = 0; i < repeats; ++i) {
            m_time += i == 0 ? 660 : 40;
            if (how != Repeats::pressesAlone)
                sendToFocus(QEvent::KeyRelease, how == Repeats::marked);
            sendToFocus(QEvent::KeyPress, how == Repeats::marked);
        }
        m_time += 30;
        down.erase(code);
        sendToFocus(QEvent::KeyRelease, false);
    }

    // Presses `key` and lets it up, a while after the key before.
    void click(Qt::Key key) { hold(key, 0, Repeats::pressesAlone); }

    // Holds `key` down as hold() does, in each way the window system sends the repeats, first alone
    // and then while a screen reader's bridge hands the keys on: `ready` before each hold, `check`
    // after it, under a trace of the way. Stops at a fatal failure (wrap the call in
    // ASSERT_NO_FATAL_FAILURE to end the test there).
    inline void
    holdEachWay(Qt::Key key, int repeats, const std::function<void()>& ready, const std::function<void()>& check);

    std::set<std::uint32_t> down;

private:
    std::uint64_t m_time = 1000;
};

// Each way the window system sends a held key's repeats, named for a test's messages.
struct RepeatWay
{
    const char* name;
    SystemKeyboard::Repeats how;
};
inline constexpr RepeatWay kRepeatWays[] = {
    {"repeats marked", SystemKeyboard::Repeats::marked},
    {"repeats as presses alone", SystemKeyboard::Repeats::pressesAlone},
    {"repeats as unmarked pairs", SystemKeyboard::Repeats::unmarkedPairs},
};

// Stands in for Qt's bridge to a screen reader while the reader listens to the keyboard: it takes
// each key event from the window system where it comes in (an application's event filter, as Qt's
// is), and once the reader has had it delivers a copy of its own there, posted, without the time
// stamp, its other parts as they were.
class ScreenReaderBridge : public QObject
{
public:
    ScreenReaderBridge() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (!event->spontaneous() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                                  key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                                  key->isAutoRepeat(), key->count()));
        return true;
    }
};

void SystemKeyboard::holdEachWay(Qt::Key key,
                                 int repeats,
                                 const std::function<void()>& ready,
                                 const std::function<void()>& check)
{
    for (const bool reader : {false, true}) {
        for (const auto& [way, how] : kRepeatWays) {
            SCOPED_TRACE(std::string(way) + (reader ? ", a screen reader listening" : ""));
            ready();
            if (::testing::Test::HasFatalFailure())
                return;
            {
                std::optional<ScreenReaderBridge> bridge;
                if (reader)
                    bridge.emplace();
                hold(key, repeats, how);
            }
            check();
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

} // namespace ks::testing
