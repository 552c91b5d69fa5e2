#include "ks_platform_qt/ks_application.h"

#include "ks_platform/microtasks.h"

#include "ks_testing/uncaught_capture.h"

#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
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
