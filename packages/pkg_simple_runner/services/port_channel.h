#pragma once

#include "pkg_simple_runner/vo/port_message.h"
#include "pkg_simple_runner/vo/port_sink.h"
#include "pkg_simple_runner/vo/worker_error.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <variant>

namespace ks
{

class ReceivePort;

// The end of one run in the background worker: completed when `failure` is empty.
struct RunOutcome
{
    std::uint64_t runId = 0;
    std::optional<WorkerError> failure;
};

// What travels on a channel: a message for the listener, or the outcome of a run, which is
// queued behind the run's last message.
using PortEnvelope = std::variant<PortMessage, RunOutcome>;

// The shared state between the send ends of a port (any thread) and its receiving end (the
// thread the ReceivePort lives on). Messages wait in a queue guarded by the mutex, in order. A post
// that finds the queue empty wakes the receiver with one queued call; the receiver takes the whole
// queue at once, so however fast a sender is, the receiver's event queue holds a wake for each time
// it took what had come, not one for every message. The receiver clears its pointer under the same
// mutex before it dies, which drops every later post.
class PortChannel : public PortSink
{
public:
    explicit PortChannel(ReceivePort* receiver);
    PortChannel(const PortChannel&) = delete;
    PortChannel& operator=(const PortChannel&) = delete;

    // Any thread. Queues the envelope and wakes the receiver; false (and nothing queued) once
    // the receiver is closed or gone.
    bool post(PortEnvelope envelope);

    // Any thread: a SendPort's message.
    void send(PortMessage message) override;

    // Receiver's thread: everything queued, oldest first. The next post wakes the receiver.
    std::deque<PortEnvelope> takeAll();

    // Receiver's thread: drops what is queued and everything posted from now on.
    void close();

    // Receiver's thread only: the live receiver, or nullptr once closed.
    ReceivePort* receiver() const;

private:
    mutable std::mutex m_mutex;
    ReceivePort* m_receiver;
    std::deque<PortEnvelope> m_queue;
};

} // namespace ks
