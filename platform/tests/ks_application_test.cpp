#include "ks_platform_qt/ks_application.h"

#include "ks_platform/microtasks.h"

#include "ks_testing/uncaught_capture.h"
#include "ks_testing_qt/system_keyboard.h"

#include <QAction>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using ks::Microtasks;

namespace
{

// Runs the event loop until `done` holds, at most one second.
template <class Predicate>
bool spinUntil(Predicate done)
{
    return QTest::qWaitFor(done, 1000);
}

class Probe : public QObject
{
public:
    std::function<void(QEvent*)> onEvent;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User && onEvent) {
            onEvent(e);
            return true;
        }
        return QObject::event(e);
    }
};

// A key event as a widget received it.
struct Received
{
    char kind; // 'P' or 'R'
    bool repeat;
    bool spontaneous;
    std::uint64_t time;

    bool operator==(const Received&) const = default;
};

void PrintTo(const Received& key, std::ostream* out)
{
    *out << key.kind << (key.repeat ? "(repeat)" : "") << (key.spontaneous ? "" : "(made up)") << '@' << key.time;
}

// A focused control in a window of its own that notes the key events it receives.
class KeyTaker : public QWidget
{
public:
    KeyTaker()
    {
        setFocusPolicy(Qt::StrongFocus);
        resize(100, 40);
        show();
        activateWindow();
        setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(this));
    }

    std::vector<Received> received;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            received.push_back({event->type() == QEvent::KeyPress ? 'P' : 'R', key->isAutoRepeat(),
                                event->spontaneous(), key->timestamp()});
            return true;
        }
        return QWidget::event(event);
    }
};

using Keyboard = ks::testing::SystemKeyboard;

constexpr std::uint32_t kReturnCode = 36;

} // namespace

TEST(KSApplication, RunsMicrotasksAfterTheOutermostDispatchAndBeforeTheNextEvent)
{
    std::vector<std::string> order;
    Probe inner;
    inner.onEvent = [&](QEvent*) {
        Microtasks::post([&] { order.push_back("inner microtask"); });
        order.push_back("inner handler");
    };
    Probe outer;
    int calls = 0;
    outer.onEvent = [&](QEvent*) {
        const int call = ++calls;
        Microtasks::post([&, call] { order.push_back("microtask " + std::to_string(call)); });
        if (call == 1) {
            QEvent nested(QEvent::User);
            QCoreApplication::sendEvent(&inner, &nested); // a nested dispatch does not drain
            order.push_back("after nested dispatch");
        }
        order.push_back("handler " + std::to_string(call));
    };
    QCoreApplication::postEvent(&outer, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&outer, new QEvent(QEvent::User));
    ASSERT_TRUE(spinUntil([&] { return order.size() == 7; }));
    EXPECT_EQ(order,
              (std::vector<std::string>{"inner handler", "after nested dispatch", "handler 1", "microtask 1",
                                        "inner microtask", "handler 2", "microtask 2"}));
}

TEST(KSApplication, RunsMicrotasksPostedOutsideAnyDispatchWhenTheLoopGoesIdle)
{
    bool ranBeforeTimer = false;
    bool ran = false;
    Microtasks::post([&] { ran = true; });
    QEventLoop loop;
    QTimer::singleShot(20, &loop, [&] {
        ranBeforeTimer = ran;
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(ranBeforeTimer);
}

TEST(KSApplication, AnExceptionEscapingASlotIsReportedAndTheApplicationKeepsRunning)
{
    ks::testing::UncaughtCapture uncaught;
    std::vector<std::string> ran;
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        Microtasks::post([&] { ran.push_back("microtask of the failing slot"); });
        throw std::runtime_error("slot failed");
    });
    Probe probe;
    probe.onEvent = [](QEvent*) { throw std::logic_error("handler failed"); };
    QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
    QTimer::singleShot(5, &context, [&] { ran.push_back("later slot"); });
    auto* doomed = new QObject;
    QPointer<QObject> watch(doomed);
    doomed->deleteLater();

    ASSERT_TRUE(spinUntil([&] { return ran.size() == 2 && !watch; }));
    EXPECT_EQ(ran, (std::vector<std::string>{"microtask of the failing slot", "later slot"}));
    EXPECT_EQ(uncaught.messages(), (std::vector<std::string>{"slot failed", "handler failed"}));
}

TEST(KSApplication, KnowsItsUserInterfaceThread)
{
    EXPECT_TRUE(ks::KSApplication::isUiThread());
    bool other = true;
    std::thread([&] { other = ks::KSApplication::isUiThread(); }).join();
    EXPECT_FALSE(other);
}

TEST(KSApplication, CarriesTheProgramsDesktopNameAndEmbeddedIcon)
{
    EXPECT_EQ(QGuiApplication::desktopFileName(), "ks_platform_qt_tests");
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(64, 64).toImage();
    EXPECT_EQ(image.pixelColor(32, 32), QColor("#7b4f49")) << "the disc behind the gear";
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "round, on a transparent square";
    QWidget window;
    EXPECT_EQ(window.windowIcon().cacheKey(), icon.cacheKey());
}

// A held key reaches the focused control as Qt tells a held key where it finds the repeats: the
// press, then each repeat as a repeat release and a repeat press, then the one release; spontaneous,
// at the window system's time stamps. So it is as X11 sends a held key, its repeats as presses
// alone or as a release and a press at one time stamp, also with other events in between. Events
// the keyboard did not make (no native key code) go as they are.
TEST(KSApplication, TellsTheRepeatsOfAHeldKeyAsRepeatsHoweverTheWindowSystemSendsThem)
{
    KeyTaker control;
    Keyboard keyboard;
    const auto mouseMove = [&control] {
        QWindowSystemInterface::handleMouseEvent(control.windowHandle(), QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                                                 Qt::NoButton, QEvent::MouseMove);
        QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
        QCoreApplication::processEvents();
    };
    const Received press{'P', false, true, 100}, release{'R', false, true, 900};
    // A repeat: a repeat release and a repeat press at the time stamp of the window system's press.
    const auto repeatRelease = [](std::uint64_t time) { return Received{'R', true, true, time}; };
    const auto repeatPress = [](std::uint64_t time) { return Received{'P', true, true, time}; };

    // Repeats as presses alone, with the pointer moving between them.
    Keyboard::send(&control, QEvent::KeyPress, 100, kReturnCode);
    mouseMove();
    Keyboard::send(&control, QEvent::KeyPress, 760, kReturnCode);
    mouseMove();
    Keyboard::send(&control, QEvent::KeyPress, 800, kReturnCode);
    Keyboard::send(&control, QEvent::KeyRelease, 900, kReturnCode);
    EXPECT_EQ(control.received,
              (std::vector<Received>{press, repeatRelease(760), repeatPress(760), repeatRelease(800), repeatPress(800),
                                     release}))
        << "repeats as presses alone";

    // A release and a press at one time stamp, unmarked: the release has gone as it came.
    control.received.clear();
    Keyboard::send(&control, QEvent::KeyPress, 100, kReturnCode);
    Keyboard::send(&control, QEvent::KeyRelease, 760, kReturnCode);
    mouseMove();
    Keyboard::send(&control, QEvent::KeyPress, 760, kReturnCode);
    Keyboard::send(&control, QEvent::KeyRelease, 900, kReturnCode);
    EXPECT_EQ(control.received, (std::vector<Received>{press, {'R', false, true, 760}, repeatPress(760), release}))
        << "a release and a press at one time stamp";

    // The pairs Qt marked itself are left as they are.
    control.received.clear();
    Keyboard::send(&control, QEvent::KeyPress, 100, kReturnCode);
    Keyboard::send(&control, QEvent::KeyRelease, 760, kReturnCode, true);
    Keyboard::send(&control, QEvent::KeyPress, 760, kReturnCode, true);
    Keyboard::send(&control, QEvent::KeyRelease, 900, kReturnCode);
    EXPECT_EQ(control.received, (std::vector<Received>{press, repeatRelease(760), repeatPress(760), release}))
        << "pairs marked as repeats";

    // Made-up key events, without a native key code, at one time stamp.
    control.received.clear();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease, QEvent::KeyPress, QEvent::KeyPress})
        Keyboard::send(&control, type, 5, 0);
    EXPECT_EQ(control.received,
              (std::vector<Received>{
                  {'P', false, true, 5}, {'R', false, true, 5}, {'P', false, true, 5}, {'P', false, true, 5}}))
        << "made-up events";

    // A held letter still types again.
    QLineEdit field;
    field.show();
    field.activateWindow();
    field.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    for (const std::uint64_t time : {100, 760, 800, 840})
        Keyboard::send(&field, QEvent::KeyPress, time, 38, false, Qt::Key_A, QStringLiteral("a"));
    Keyboard::send(&field, QEvent::KeyRelease, 900, 38, false, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(field.text(), "aaaa");
}

// A key held while the focus moves to another window stays held there; a key whose release went
// elsewhere meanwhile (the window system has it up) is pressed anew by its next press.
TEST(KSApplication, AKeyHeldIntoAnotherWindowStaysHeldAndOneReleasedElsewhereIsForgotten)
{
    Keyboard keyboard;
    KeyTaker first;
    keyboard.down.insert(kReturnCode);
    Keyboard::send(&first, QEvent::KeyPress, 100, kReturnCode);
    KeyTaker second;
    ASSERT_EQ(QGuiApplication::focusWindow(), second.windowHandle());
    Keyboard::send(&second, QEvent::KeyPress, 760, kReturnCode);
    Keyboard::send(&second, QEvent::KeyRelease, 900, kReturnCode);
    keyboard.down.clear();
    EXPECT_EQ(second.received,
              (std::vector<Received>{{'R', true, true, 760}, {'P', true, true, 760}, {'R', false, true, 900}}))
        << "held into the second window";

    // Down in the second window, up while the first one has the focus (its release goes nowhere).
    second.received.clear();
    keyboard.down.insert(kReturnCode);
    Keyboard::send(&second, QEvent::KeyPress, 1000, kReturnCode);
    first.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&first));
    keyboard.down.clear();
    second.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
    Keyboard::send(&second, QEvent::KeyPress, 2000, kReturnCode);
    EXPECT_EQ(second.received, (std::vector<Received>{{'P', false, true, 1000}, {'P', false, true, 2000}}));
}

// A shortcut that takes no repeats (QShortcut, QAction) fires once for a key held down, however the
// window system sends the repeats, as Qt has it where it finds them itself; one that takes them
// fires at each. A new press fires it again.
TEST(KSApplication, AShortcutThatTakesNoRepeatsFiresOnceForAHeldKey)
{
    KeyTaker window;
    Keyboard keyboard;
    QShortcut once(QKeySequence(Qt::Key_Escape), &window);
    once.setAutoRepeat(false);
    QAction action;
    action.setShortcut(QKeySequence(Qt::Key_Return));
    action.setAutoRepeat(false);
    window.addAction(&action);
    QShortcut each(QKeySequence(Qt::Key_Space), &window);
    int fired[3] = {};
    QObject::connect(&once, &QShortcut::activated, [&] { ++fired[0]; });
    QObject::connect(&action, &QAction::triggered, [&] { ++fired[1]; });
    QObject::connect(&each, &QShortcut::activated, [&] { ++fired[2]; });
    for (const auto& [way, how] : ks::testing::kRepeatWays) {
        SCOPED_TRACE(way);
        std::fill(std::begin(fired), std::end(fired), 0);
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space})
            keyboard.hold(key, 3, how);
        EXPECT_EQ(std::vector<int>(std::begin(fired), std::end(fired)), (std::vector<int>{1, 1, 4}));
        keyboard.click(Qt::Key_Escape);
        EXPECT_EQ(fired[0], 2) << "pressed anew";
    }
    EXPECT_TRUE(std::none_of(window.received.begin(), window.received.end(), [](const Received& key) {
        return key.kind == 'P';
    })) << "the shortcuts took every press";
}

// While a screen reader listens to the keyboard, Qt's bridge takes the window system's key events
// and delivers copies of its own after the reader had them: the copies of a held key's repeats
// reach the control marked as repeats too, since they are marked before the bridge sees them.
TEST(KSApplication, TheCopiesAScreenReadersBridgeDeliversOfAHeldKeysRepeatsAreRepeats)
{
    KeyTaker control;
    Keyboard keyboard;
    ks::testing::ScreenReaderBridge bridge;
    // The bridge's copies: made up, without a time stamp.
    const Received press{'P', false, false, 0}, repeatRelease{'R', true, false, 0}, repeatPress{'P', true, false, 0},
        release{'R', false, false, 0};
    for (const auto& [way, how] : ks::testing::kRepeatWays) {
        SCOPED_TRACE(way);
        control.received.clear();
        keyboard.hold(Qt::Key_Return, 2, how);
        const bool releaseMarked = how != ks::testing::SystemKeyboard::Repeats::unmarkedPairs;
        const Received firstRelease = releaseMarked ? repeatRelease : Received{'R', false, false, 0};
        EXPECT_EQ(control.received,
                  (std::vector<Received>{press, firstRelease, repeatPress, firstRelease, repeatPress, release}));
    }
}
