#include "pkg_core_ui/widgets/ks_held_keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <vector>

using ks::KSHeldKeys;

namespace
{

// A window whose one widget has the focus and notes, for each Escape that reaches it, whether it
// repeats a key held down.
class Focused : public QWidget
{
public:
    Focused()
    {
        setFocusPolicy(Qt::StrongFocus);
        resize(100, 40);
        show();
        activateWindow();
    }

    std::vector<bool> repeats;

protected:
    void keyPressEvent(QKeyEvent* event) override { repeats.push_back(KSHeldKeys::isRepeat(event)); }
};

struct Key
{
    QEvent::Type type;
    unsigned long at = 0;
    bool autoRepeat = false;
    // As the system delivers a key; else as a screen reader's bridge hands it on (a posted copy).
    bool spontaneous = true;
};

void send(QWidget* to, const Key& key)
{
    QKeyEvent event(key.type, Qt::Key_Escape, Qt::NoModifier, QString(), key.autoRepeat);
    event.setTimestamp(key.at);
    if (key.spontaneous) {
        // As Qt's own tests send the system's events: sendEvent() would mark it as the program's.
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(to, &event);
    } else {
        QApplication::sendEvent(to, &event);
    }
}

constexpr QEvent::Type down = QEvent::KeyPress;
constexpr QEvent::Type up = QEvent::KeyRelease;

} // namespace

TEST(KSHeldKeys, TellsTheRepeatsOfAKeyHeldDownWhateverTheSystemSends)
{
    Focused widget;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    widget.setFocus();
    struct Case
    {
        const char* what;
        std::vector<Key> keys;
        std::vector<bool> repeats;
    };
    const Case cases[] = {
        {"marked by Qt", {{down, 100}, {up, 760, true}, {down, 760, true}, {up, 800}}, {false, true}},
        {"a release and a press at one time stamp",
         {{down, 1000}, {up, 1660}, {down, 1660}, {up, 1700}, {down, 1800}, {up, 1850}},
         {false, true, false}},
        {"a press of a key already down", {{down, 2000}, {down, 2660}, {down, 2700}, {up, 2750}}, {false, true, true}},
        {"clicks, as a test makes them", {{down}, {up}, {down}, {up}}, {false, false}},
        {"a screen reader's copies, a release and a press at once",
         {{down, 0, false, false}, {up, 0, false, false}, {down, 0, false, false}, {up, 0, false, false}},
         {false, true}},
    };
    for (const Case& test : cases) {
        // Apart from the case before by more than a held key's release and press are.
        QTest::qWait(80);
        widget.repeats.clear();
        for (const Key& key : test.keys)
            send(&widget, key);
        EXPECT_EQ(widget.repeats, test.repeats) << test.what;
    }

    // A screen reader's copies a finger's lift apart are two presses.
    QTest::qWait(80);
    widget.repeats.clear();
    send(&widget, {down, 0, false, false});
    send(&widget, {up, 0, false, false});
    QTest::qWait(120);
    send(&widget, {down, 0, false, false});
    send(&widget, {up, 0, false, false});
    EXPECT_EQ(widget.repeats, (std::vector<bool>{false, false}));

    // A key whose release never came (a reader kept it) is down no longer once it has stopped
    // repeating for longer than a held key waits.
    widget.repeats.clear();
    send(&widget, {down});
    QTest::qWait(2100);
    send(&widget, {down});
    send(&widget, {up});
    EXPECT_EQ(widget.repeats, (std::vector<bool>{false, false}));
}

namespace
{

// Stands in for a screen reader's bridge: takes the system's key events at the window, as Qt's does
// while a reader listens to the keyboard, and delivers copies of its own (without their time
// stamps) once the reader has had them.
class ReaderBridge : public QObject
{
protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (!event->spontaneous() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                                  key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                                  key->isAutoRepeat()));
        return true;
    }
};

} // namespace

TEST(KSHeldKeys, WhileAScreenReaderListensOnlyTheCopiesThatReachTheWidgetCount)
{
    Focused widget;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    widget.setFocus();
    ReaderBridge bridge;
    widget.windowHandle()->installEventFilter(&bridge);
    const auto key = [&](bool press) {
        QTest::simulateEvent(widget.windowHandle(), press, Qt::Key_Escape, Qt::NoModifier, QString(), false);
        QCoreApplication::sendPostedEvents();
    };

    // Two presses a finger's lift apart, then a key held down whose repeats Qt did not mark.
    QTest::qWait(80);
    key(true);
    key(false);
    QTest::qWait(120);
    key(true);
    key(false);
    QTest::qWait(120);
    key(true);
    for (int i = 0; i < 3; ++i) {
        key(false);
        key(true);
    }
    key(false);
    EXPECT_EQ(widget.repeats, (std::vector<bool>{false, false, false, true, true, true}));
}
