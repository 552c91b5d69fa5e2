// A run's port under volume: a sender far faster than the window wakes it once, the first batch
// comes a frame after the first message, batches come a few times a second, and a batch that takes
// long leaves the rest to later turns of the event loop. A sender that trickles wakes the window
// only for its batches. Messages keep their order throughout.

#include "pkg_simple_runner/services/receive_port.h"

#include "port_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace ks;
using namespace std::chrono_literals;
using ks::testing::PortRecorder;
using Clock = std::chrono::steady_clock;

namespace
{

// Counts the events of one type that reach an object: queued calls to the port are its wakes, and
// the application sees the timer events of every object of the thread.
class EventCounter : public QObject
{
public:
    EventCounter(QObject& watched, QEvent::Type type)
        : m_type(type)
    {
        watched.installEventFilter(this);
    }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_count += event->type() == m_type;
        return false;
    }

private:
    QEvent::Type m_type;
    int m_count = 0;
};

// Counts the turns of the event loop: messages handled with the same count came in one batch.
class TurnCounter
{
public:
    TurnCounter()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++m_turn; });
        m_timer.start(0);
    }
    int turn() const { return m_turn; }

private:
    QTimer m_timer;
    int m_turn = 0;
};

std::vector<std::string> numbered(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("text: " + std::to_string(i));
    return lines;
}

} // namespace

TEST(PortBatches, ABurstWakesTheReceiverOnceAndArrivesInOrder)
{
    constexpr int kMessages = 10000;
    PortRecorder recorder;
    const EventCounter wakes(recorder.port(), QEvent::MetaCall);
    // Sent while the receiving thread is not in its event loop.
    std::thread sender([port = recorder.sendPort()] {
        for (int i = 0; i < kMessages; ++i)
            port.send(std::to_string(i));
    });
    sender.join();
    ASSERT_TRUE(recorder.waitForLines(kMessages));
    EXPECT_EQ(recorder.lines(), numbered(kMessages));
    EXPECT_EQ(wakes.count(), 1);
}

// The first message after a rest waits a frame before it is shown, so that what its sender sends
// with it (a name, then its counter) comes in the same batch and the window draws it once.
TEST(PortBatches, TheFirstMessageAfterARestWaitsAFrameForWhatComesWithIt)
{
    ReceivePort port;
    std::optional<Clock::time_point> shownAt;
    port.listen([&](const PortMessage&) { shownAt = Clock::now(); });
    const auto sentAt = Clock::now();
    port.sendPort().send("first");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownAt.has_value(); }, 10000));
    // Load can only make it later.
    EXPECT_GE(*shownAt - sentAt, ReceivePort::kFrame);
}

TEST(PortBatches, ABatchOverItsBudgetLeavesTheRestToLaterTurnsOfTheLoop)
{
    constexpr int kMessages = 200;
    ReceivePort port;
    const TurnCounter turns;
    std::vector<std::string> lines;
    std::vector<int> turnOf;
    port.listen([&](const PortMessage& message) {
        lines.push_back(ks::testing::describe(message));
        turnOf.push_back(turns.turn());
        std::this_thread::sleep_for(1ms); // a slow listener: 200 ms for all of them
    });
    for (int i = 0; i < kMessages; ++i)
        port.sendPort().send(std::to_string(i));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines.size() == kMessages; }, 20000));
    EXPECT_EQ(lines, numbered(kMessages));
    // At most a budget's worth of 1 ms messages in a turn, whatever the machine's load.
    const auto distinctTurns = std::unique(turnOf.begin(), turnOf.end()) - turnOf.begin();
    EXPECT_GE(distinctTurns, kMessages / (ReceivePort::kBatchBudget.count() + 1)) << "turns with messages";
}

TEST(PortBatches, ASteadySenderIsTakenInAFewBatchesASecond)
{
    ReceivePort port;
    const TurnCounter turns;
    std::vector<std::string> lines;
    std::vector<Clock::time_point> batchStarts;
    int lastTurn = -1;
    port.listen([&](const PortMessage& message) {
        lines.push_back(ks::testing::describe(message));
        if (turns.turn() != lastTurn) {
            lastTurn = turns.turn();
            batchStarts.push_back(Clock::now());
        }
    });
    std::atomic<int> sent = 0;
    std::atomic<bool> finished = false;
    // A message every 0.1 ms for 300 ms, while the receiving thread runs its event loop.
    std::thread sender([&, sendPort = port.sendPort()] {
        const auto end = Clock::now() + 300ms;
        while (Clock::now() < end) {
            sendPort.send(std::to_string(sent++));
            std::this_thread::sleep_for(100us);
        }
        finished = true;
    });
    const bool arrived = QTest::qWaitFor([&] { return finished && lines.size() == std::size_t(sent.load()); }, 10000);
    sender.join();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(lines, numbered(sent));
    ASSERT_GE(batchStarts.size(), 2u);
    // Load can only spread the batches further.
    const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(batchStarts.back() - batchStarts.front());
    EXPECT_LE(batchStarts.size(), std::size_t(span / ReceivePort::kBatchInterval + 2))
        << "batches in " << span.count() << " ms";
}

// Messages that trickle in (a back-end answering every 40 ms, then silent): the window wakes for a
// batch at most every interval, not at every frame of the screen, and once the messages stop it
// sleeps however long the run waits.
TEST(PortBatches, ATrickleWakesTheWindowOnlyForItsBatches)
{
    constexpr int kMessages = 10;
    PortRecorder recorder;
    const EventCounter ticks(*QCoreApplication::instance(), QEvent::Timer);
    const auto start = Clock::now();
    std::thread sender([port = recorder.sendPort()] {
        for (int i = 0; i < kMessages; ++i) {
            port.send(std::to_string(i));
            std::this_thread::sleep_for(40ms);
        }
    });
    const bool arrived = recorder.waitForLines(kMessages);
    const auto span = Clock::now() - start;
    sender.join();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(recorder.lines(), numbered(kMessages));
    PortRecorder::settle(1s);
    // The batches, and one more wake that finds nothing.
    EXPECT_LE(ticks.count(), span / ReceivePort::kBatchInterval + 3)
        << "wakes in " << std::chrono::duration_cast<std::chrono::milliseconds>(span).count()
        << " ms and a second after";
}
