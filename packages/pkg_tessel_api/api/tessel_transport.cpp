#include "pkg_tessel_api/api/tessel_transport.h"

#include <mutex>

namespace ks
{
namespace
{

std::mutex g_mutex;
TesselTransport::Send g_send;

} // namespace

HttpResponse TesselTransport::send(const HttpRequest& request, std::stop_token stop)
{
    Send send;
    {
        std::lock_guard lock(g_mutex);
        send = g_send;
    }
    if (send)
        return send(request, std::move(stop));
    return HttpClient::forThread().send(request, std::move(stop));
}

TesselTransport::Send TesselTransport::replace(Send send)
{
    std::lock_guard lock(g_mutex);
    std::swap(g_send, send);
    return send;
}

} // namespace ks
