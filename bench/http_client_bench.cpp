// The request path against tessel_stub in a process of its own, so that only the client is measured.
//
// BM_RequestPathBesideMinimalLibcurl: client CPU per back-end call (a persister operation through
// the service locator, the HTTP client and the reply decoding) beside a minimal libcurl keep-alive
// loop that posts the same bytes and parses each reply as JSON. The two run in alternating rounds
// in one run; the counter "ratio" is the client's CPU per request over the loop's and should stay
// at or below 1.5.
//
// BM_NewConnectionBesideKeptAlive: wall time per request with a new connection each time over one
// kept-alive connection (counter "ratio").
//   cmake -B build-bench -DKS_BUILD_BENCH=ON && cmake --build build-bench --target http_client_bench

#include "pkg_tessel_api/api/tessel.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"
#include "tessel_desktop/core/configuration.h"

#include "ks_platform/http_client.h"
#include "ks_platform/service_locator.h"

#include "minimal_libcurl_loop.h"
#include "tessel_stub_process.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

namespace
{

using namespace std::chrono;
using ks::bench::MinimalLibcurlLoop;
using ks::bench::TesselStubProcess;
using ks::bench::threadCpuTime;

constexpr int kRounds = 20;
constexpr int kRequestsPerRound = 250;
const std::string kSessionId = "s-bench";
// What GetCustomerByName("Korvel") posts.
const std::string kBody = "address=ks.customer.persister.get.customer.by.name&data=base64%3AeyJuYW1lIjoiS29ydmVsIn0%3D";
const std::string kContentType = "application/x-www-form-urlencoded; charset=utf-8";

nlohmann::ordered_json fixture()
{
    return {{"sessionId", kSessionId}, {"customers", {{{"@rid", "#11:0"}, {"name", "Korvel"}}}}};
}

// The program's way: the run's registrations in the thread's service locator, then one persister
// operation per request.
class ProgramRequests
{
public:
    explicit ProgramRequests(const std::string& url)
    {
        auto configuration = std::make_shared<ks::Configuration>();
        configuration->setOptions({{"rest", url}});
        auto userModel = std::make_shared<ks::KSApiUserModel>();
        userModel->setSessionId(kSessionId);
        ks::ServiceLocator::instance().registerSingleton<ks::IConfiguration>(configuration);
        ks::ServiceLocator::instance().registerSingleton<ks::KSApiUserModel>(userModel);
        m_parameters.setName("Korvel");
    }
    ~ProgramRequests() { ks::ServiceLocator::instance().reset(); }
    ProgramRequests(const ProgramRequests&) = delete;
    ProgramRequests& operator=(const ProgramRequests&) = delete;

    void request()
    {
        const auto result = ks::Tessel::singleton()->CustomerPersister().GetCustomerByName(m_parameters);
        if (result.json().getString("@rid") != "#11:0")
            throw std::runtime_error("the back-end call gave an unexpected result");
    }

private:
    ks::CustomerPersisterGetCustomerByNameParameters m_parameters;
};

template <class Requests>
nanoseconds cpuOfRound(Requests& requests)
{
    const nanoseconds start = threadCpuTime();
    for (int i = 0; i < kRequestsPerRound; ++i)
        requests.request();
    return threadCpuTime() - start;
}

void BM_RequestPathBesideMinimalLibcurl(benchmark::State& state)
{
    const TesselStubProcess stub(fixture());
    const std::string url = stub.url() + "/rest/" + kSessionId;
    MinimalLibcurlLoop reference(url, kBody);
    ProgramRequests program(stub.url());
    // Both connected before anything is counted.
    reference.request();
    program.request();

    nanoseconds referenceCpu{0};
    nanoseconds programCpu{0};
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            referenceCpu += cpuOfRound(reference);
            programCpu += cpuOfRound(program);
        }
    }
    const double requests = double(state.iterations()) * kRounds * kRequestsPerRound;
    state.counters["reference_us"] = duration<double, std::micro>(referenceCpu).count() / requests;
    state.counters["client_us"] = duration<double, std::micro>(programCpu).count() / requests;
    state.counters["ratio"] = double(programCpu.count()) / double(referenceCpu.count());
}

void BM_NewConnectionBesideKeptAlive(benchmark::State& state)
{
    const TesselStubProcess stub(fixture());
    const std::string url = stub.url() + "/rest/" + kSessionId;
    ks::HttpOptions options = ks::HttpOptions::defaults();
    ks::HttpClient kept(options);
    options.reuseConnections = false;
    ks::HttpClient fresh(options);
    const auto round = [&](ks::HttpClient& client) {
        const auto start = steady_clock::now();
        for (int i = 0; i < kRequestsPerRound; ++i)
            benchmark::DoNotOptimize(client.post(url, kBody, {{"Content-Type", kContentType}}).body.size());
        return steady_clock::now() - start;
    };
    kept.post(url, kBody);

    steady_clock::duration keptWall{0};
    steady_clock::duration freshWall{0};
    for (auto _ : state) {
        for (int i = 0; i < kRounds / 4; ++i) {
            keptWall += round(kept);
            freshWall += round(fresh);
        }
    }
    const double requests = double(state.iterations()) * (kRounds / 4) * kRequestsPerRound;
    state.counters["kept_us"] = duration<double, std::micro>(keptWall).count() / requests;
    state.counters["new_us"] = duration<double, std::micro>(freshWall).count() / requests;
    state.counters["ratio"] = double(freshWall.count()) / double(keptWall.count());
}

} // namespace

BENCHMARK(BM_RequestPathBesideMinimalLibcurl)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NewConnectionBesideKeptAlive)->Unit(benchmark::kMillisecond)->Iterations(1);
