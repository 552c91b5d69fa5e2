#pragma once

#include "pkg_core/vo/json_object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ks
{

// The shell of the back-end's socket event bus. There is no socket transport: every request goes
// over REST, so the shell never connects and never sends. Its state is kept for a transport that
// may come.
class VertxEventBus
{
public:
    using Handler = std::function<void(const JsonObject& reply)>;

    virtual ~VertxEventBus() = default;

    // A copy with the same state, for another thread.
    virtual std::shared_ptr<VertxEventBus> clone() const;

    // Whether a socket connection is open: never.
    virtual bool isOpen() const;

    // Would send `body` to `address` and hand the reply to `replyHandler`; sends nothing.
    void sendOrPub(const std::string& address, const JsonObject& body, const Handler& replyHandler) const;

private:
    bool m_connected = false;
    bool m_connecting = false;
    std::map<std::string, std::vector<Handler>> m_handlers;
    std::map<std::string, Handler> m_replyHandlers;
    std::map<std::string, Handler> m_errorHandlers;
    std::map<std::string, std::string> m_headers;
};

} // namespace ks
