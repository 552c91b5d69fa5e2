#pragma once

#include "pkg_simple_runner/services/port_channel.h"
#include "pkg_simple_runner/vo/port_message.h"
#include "pkg_simple_runner/vo/send_port.h"
#include "pkg_simple_runner/vo/worker_error.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace ks
{

// The receiving end of a run's port, on the thread it was made on (the user-interface thread).
// Each message reaches the listener in its own turn of the event loop, in the order one sender
// sent them. Once closed or destroyed, the port drops whatever is still on its way.
class ReceivePort : public QObject
{
    Q_OBJECT

public:
    using Listener = std::function<void(const PortMessage& message)>;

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

    Q_INVOKABLE void deliverNext();
    void deliver(PortEnvelope envelope);

    std::shared_ptr<PortChannel> m_channel;
    Listener m_listener;
    std::map<std::uint64_t, OutcomeHandlers> m_outcomes;
    bool m_closed = false;
};

} // namespace ks
