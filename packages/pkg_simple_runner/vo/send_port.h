#pragma once

#include "pkg_simple_runner/vo/port_message.h"

#include <concepts>
#include <memory>

namespace ks
{

class PortChannel;

// The sending end of a run's port: a small handle that may be copied to any thread. Sending never
// blocks and never fails: once the receiving end is closed or gone, messages are dropped.
class SendPort
{
public:
    // A port that reaches nobody.
    SendPort() = default;

    void send(PortMessage message) const;

    // Any other event goes as what it is (ClearEvent, ExceptionEvent, ...).
    template <class E>
    requires(std::derived_from<E, BusEvent> && !std::same_as<E, ProgressEvent>) void send(E event) const
    {
        send(PortMessage(PortEvent(std::move(event))));
    }

    // Whether both ends belong to the same port.
    friend bool operator==(const SendPort& a, const SendPort& b) { return a.m_channel == b.m_channel; }

private:
    friend class ReceivePort;
    friend class BackgroundWorker;

    explicit SendPort(std::shared_ptr<PortChannel> channel);

    std::shared_ptr<PortChannel> m_channel;
};

} // namespace ks
