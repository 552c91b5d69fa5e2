// A run's port under volume: a sender far faster than the window wakes it once, batches come a few
// times a second, and a batch that takes long leaves the rest to later turns of the event loop.
// Messages keep their order throughout.

#include "pkg_simple_runner/services/receive_port.h"

#include "port_test_support.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace ks;
using namespace std::chrono_literals;
using ks::testing::PortRecorder;
using Clock = std::chrono::steady_clock;

namespace
{

// Counts the wakes (queued calls) that reach an object.
class WakeCounter : public QObject
{
public:
    explicit WakeCounter(QObject& watched) { watched.installEventFilter(this); }
    int wakes() const { return m_wakes; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_wakes += event->type() == QEvent::MetaCall;
        return false;
    }

private:
    int m_wakes = 0;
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
    const WakeCounter counter(recorder.port());
    // Sent while the receiving thread is not in its event loop.
    std::thread sender([port = recorder.sendPort()] {
        for (int i = 0; i < kMessages; ++i)
            port.send(std::to_string(i));
    });
    sender.join();
    ASSERT_TRUE(recorder.waitForLines(kMessages));
    EXPECT_EQ(recorder.lines(), numbered(kMessages));
    EXPECT_EQ(counter.wakes(), 1);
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
