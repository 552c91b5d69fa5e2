#pragma once

#include "pkg_simple_runner/vo/port_message.h"
#include "pkg_simple_runner/vo/port_sink.h"

#include <concepts>
#include <memory>

namespace ks
{

// The sending end of a run's port: a small handle that may be copied to any thread. Sending never
// blocks and never fails: once the receiving end is closed or gone, messages are dropped.
class SendPort
{
public:
    // A port that reaches nobody.
    SendPort() = default;

    void send(PortMessage message) const;

    // An event goes as what it is (ProgressEvent, ClearEvent, ExceptionEvent, ...).
    template <class E>
    requires std::derived_from<E, BusEvent>
    void send(E event) const { send(PortMessage(PortEvent(std::move(event)))); }

    // Whether both ends belong to the same port.
    friend bool operator==(const SendPort& a, const SendPort& b) { return a.m_sink == b.m_sink; }

private:
    friend class ReceivePort;
    friend class BackgroundWorker;

    explicit SendPort(std::shared_ptr<PortSink> sink);

    std::shared_ptr<PortSink> m_sink;
};

} // namespace ks
