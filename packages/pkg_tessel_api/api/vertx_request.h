#pragma once

#include "pkg_tessel_api/api/message.h"

#include "ks_platform/stop_token.h"

#include <string>
#include <string_view>
#include <utility>

namespace ks
{

// Sends one back-end operation and fills `result` from the reply. With `rest` it posts the form
// fields "address" and "data" (the parameters' JSON, base64) to "<restUrl>/rest/<session id>",
// reading IConfiguration and KSApiUserModel from the calling thread's service locator.
//
// Fails with ErrorResultException when the reply's "status" is not "ok" (the back-end refused),
// with HttpException when no reply came, and with UnreadableReplyException when the reply cannot be
// read as the back-end's answer: not valid in its charset, empty, no JSON, no JSON object, or an
// "ok" reply without an object under "result". Without `rest` it fails at once: there is no socket
// transport.
void vertxRequest(
    std::string_view address, const Parameters& parameters, Result& result, bool rest, StopToken stop = {});

// Fills `result` from the decoded text of a reply to the operation at `address`, as above: an
// ErrorResultException when its "status" is not "ok", an UnreadableReplyException when it is empty,
// no JSON, no JSON object, or an "ok" reply without an object under "result".
void decodeVertxReply(std::string_view address, const std::string& text, Result& result);

// The body of every persister operation: a new, empty R, filled by the request above and returned.
template <class R>
R vertxRequest(std::string_view address, const Parameters& parameters, bool rest, StopToken stop)
{
    R result;
    vertxRequest(address, parameters, result, rest, std::move(stop));
    return result;
}

} // namespace ks
