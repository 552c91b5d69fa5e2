#pragma once

#include "pkg_simple_runner/services/port_channel.h"
#include "pkg_simple_runner/vo/port_message.h"
#include "pkg_simple_runner/vo/send_port.h"
#include "pkg_simple_runner/vo/worker_error.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace ks
{

// The receiving end of a run's port, on the thread it was made on (the user-interface thread).
// Messages reach the listener in the order one sender sent them, in batches, each holding what
// arrived since the last, and each message followed by the microtasks it posted, as if it had a
// turn of the event loop of its own. One timer takes the batches. The first message after a rest
// wakes the port and starts it, due a frame on; a batch comes at most every kBatchInterval, since
// a sender may be far faster than a screen can show or a person can read, and the window then
// shows the latest state a few times a second at little cost. A batch that takes longer than its
// budget leaves the rest to a frame later, so the window keeps answering and catches up meanwhile.
// The first tick that finds nothing stops the timer: a port that waits on a slow sender costs
// nothing between its messages. Once closed or destroyed, the port drops whatever is still on its
// way.
class ReceivePort : public QObject
{
    Q_OBJECT

public:
    using Listener = std::function<void(const PortMessage& message)>;

    static constexpr std::chrono::milliseconds kBatchInterval{100};
    static constexpr std::chrono::milliseconds kBatchBudget{10};
    // A frame of the screen. A batch over its budget goes on a frame later, so that the window
    // paints and takes input in between.
    static constexpr std::chrono::milliseconds kFrame{16};

    explicit ReceivePort(QObject* parent = nullptr);
    ~ReceivePort() override;

    SendPort sendPort() const;

    // Sets the one listener; messages that arrive while there is none are dropped.
    void listen(Listener listener);

    void close();
    bool isClosed() const { return m_closed; }

    // Hands every message already queued to the listener now, in order, each followed by the
    // microtasks it posted, instead of in later turns of the event loop: for the end of a run, whose
    // last lines must be in the log before it says that it has ended.
    void deliverQueued();

private:
    friend class BackgroundWorker;

    struct OutcomeHandlers
    {
        std::function<void()> onCompleted;
        std::function<void(const WorkerError&)> onFailed;
    };

    // Called by the background worker at hand-over: the outcome of run `runId` arrives on this
    // port behind the run's last message.
    void expectOutcome(std::uint64_t runId, OutcomeHandlers handlers);

    // The channel's wake: starts the batches, the first due a frame on, and an interval after the
    // last one.
    Q_INVOKABLE void wake();
    void onBatch();
    // Moves what the channel holds behind what waits; true when anything waits.
    bool takeQueued();
    // Delivers what waits, in order, until `deadline` has passed; true when nothing is left over.
    bool deliverPending(std::chrono::steady_clock::time_point deadline);
    void deliver(PortEnvelope envelope);

    std::shared_ptr<PortChannel> m_channel;
    Listener m_listener;
    std::map<std::uint64_t, OutcomeHandlers> m_outcomes;
    // Taken from the channel, not yet delivered: what a batch left over its budget.
    std::deque<PortEnvelope> m_pending;
    QTimer m_batches;
    std::chrono::steady_clock::time_point m_lastBatch;
    bool m_closed = false;
};

} // namespace ks
