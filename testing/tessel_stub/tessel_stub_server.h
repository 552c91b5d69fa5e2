#pragma once

#include "tessel_stub/tessel_fixture.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ks::testing
{

class StubHttpServer;

// One persister operation as the stub received it.
struct TesselStubCall
{
    std::string sessionId;
    std::string address;
    TesselFixture::Json data; // decoded; null when the data field was not base64 JSON
};

// The fixture back-end over HTTP on 127.0.0.1: POST /rest/<session id> with the form fields
// "address" and "data", GET /api/version and GET /authentication/login/<user>/<password> (each
// the base64 of the URI-component-encoded text, percent-encoded as a path segment). Every reply
// waits `delay` first. Anything else is answered 404.
class TesselStubServer
{
public:
    explicit TesselStubServer(std::shared_ptr<TesselFixture> fixture,
                              std::chrono::milliseconds delay = std::chrono::milliseconds(0),
                              std::uint16_t port = 0);
    ~TesselStubServer();
    TesselStubServer(const TesselStubServer&) = delete;
    TesselStubServer& operator=(const TesselStubServer&) = delete;

    std::uint16_t port() const;
    // "http://127.0.0.1:<port>", the REST URL of the back-end.
    std::string url() const;

    // The persister operations received so far, in order.
    std::vector<TesselStubCall> calls() const;
    std::size_t requestCount() const;

    // The wait before each reply from now on.
    void setDelay(std::chrono::milliseconds delay);

private:
    std::shared_ptr<TesselFixture> m_fixture;
    std::shared_ptr<std::atomic<std::chrono::milliseconds::rep>> m_delay;
    std::unique_ptr<StubHttpServer> m_server;
};

} // namespace ks::testing
