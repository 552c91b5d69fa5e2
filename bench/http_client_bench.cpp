// 1,000 sequential requests against the loopback stub, once over one kept-alive connection and once
// with a new connection per request.
#include "ks_platform/http_client.h"

#include "ks_testing/stub_http_server.h"

#include <benchmark/benchmark.h>

namespace
{

void sequentialRequests(benchmark::State& state, bool reuse)
{
    ks::testing::StubHttpServer server;
    server.setHandler([](const auto&) { return ks::testing::StubReply::json(R"({"status":"ok","result":{}})"); });
    ks::HttpOptions options = ks::HttpOptions::defaults();
    options.reuseConnections = reuse;
    ks::HttpClient client(options);
    const std::string url = server.url() + "/rest/session";
    const std::string body
        = "address=ks.customer.persister.get.customer.by.name&data=base64%3AeyJuYW1lIjoiS29ydmVsIn0%3D";
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const auto response
                = client.post(url, body, {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}});
            benchmark::DoNotOptimize(response.body.data());
        }
    }
    state.counters["connections"] = double(server.connectionCount());
}

void BM_ThousandRequestsReusingTheConnection(benchmark::State& state)
{
    sequentialRequests(state, true);
}

void BM_ThousandRequestsWithANewConnectionEach(benchmark::State& state)
{
    sequentialRequests(state, false);
}

} // namespace

BENCHMARK(BM_ThousandRequestsReusingTheConnection)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ThousandRequestsWithANewConnectionEach)->Unit(benchmark::kMillisecond)->Iterations(5);
