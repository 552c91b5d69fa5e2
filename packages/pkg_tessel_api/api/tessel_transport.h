#pragma once

#include "ks_platform/http_client.h"
#include "ks_platform/stop_token.h"

#include <functional>

namespace ks
{

// The way every request to the Tessel back-end travels: by default the calling thread's
// HttpClient. Tests put a fake in its place to serve the back-end in-process.
class TesselTransport
{
public:
    using Send = std::function<HttpResponse(const HttpRequest& request, StopToken stop)>;

    static HttpResponse send(const HttpRequest& request, StopToken stop);

    // Replaces the transport for the whole process and returns the one before; an empty function
    // restores HTTP.
    static Send replace(Send send);
};

} // namespace ks
