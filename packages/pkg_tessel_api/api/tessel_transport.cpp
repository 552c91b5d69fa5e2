#include "pkg_tessel_api/api/tessel_transport.h"

#include <atomic>
#include <mutex>

namespace ks
{
namespace
{

std::mutex g_mutex;
TesselTransport::Send g_send;
// Whether g_send is set: the usual request goes to HTTP without taking the lock.
std::atomic<bool> g_replaced{false};

} // namespace

HttpResponse TesselTransport::send(const HttpRequest& request, StopToken stop)
{
    if (!g_replaced.load(std::memory_order_acquire))
        return HttpClient::forThread().send(request, std::move(stop));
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
    g_replaced.store(static_cast<bool>(g_send), std::memory_order_release);
    return send;
}

} // namespace ks
