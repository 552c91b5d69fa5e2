// Report runs over HTTP against tessel_stub, which runs in a process of its own (the benchmark
// starts it), over generated shops of ten folders. Every repetition measures anew.
//
// BM_ReportRunAgainstTheStub: the stub waits 1 ms before each reply; the shop has 1,200 files and
// 120 duplicate names (about 2,500 requests). The counter "loop_ratio" is the wall time of the run
// over that of a minimal libcurl keep-alive loop replaying the run's exact requests to the same stub
// in the same repetition, plus the report's pauses (names x 10 ms); it should stay at or below 1.03.
// "ratio" is the run over its floor, requests x 1 ms + names x 10 ms, and "reference_ratio" the
// loop's requests over theirs: what the machine allows at the moment (on a busy machine every
// wake-up comes late).
//
// BM_ReportCpuPerRequest/1 and /100: the client CPU per request of a report run at 1x and 100x a
// generated shop (150 files and 24 duplicate names per 1x), the stub answering at once, over the CPU
// per request of the minimal libcurl loop replaying the run's exact requests, with the report's
// pauses, and parsing each reply as JSON, in alternating rounds (counter "ratio", at most 1.25;
// "ratio_unpaused" against the loop replaying them back to back).
//
// BM_ReportGrowth: the same kind of shop at 1x, 10x and 100x (the ten folders stay, since every
// duplicate lookup carries the whole tree's ids), the stub answering at once. The counters
// "client_growth" and "stub_growth" are the CPU time of the report (the calling thread) and of the
// stub process at 100x over 10x; linear growth is 10, and they should stay at or below 11.
//   cmake -B build-bench -DKS_BUILD_BENCH=ON && cmake --build build-bench --target report_bench

#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text_en.h"
#include "korvel_shop_duplicates_report/process/korvel_shop_duplicates_report_worker.h"
#include "korvel_shop_duplicates_report/vo/korvel_shop_duplicates_report_worker_parameters.h"

#include "pkg_simple_runner/l10n/simple_runner_text_en.h"
#include "pkg_tessel_api/api/tessel.h"
#include "pkg_tessel_api/api/tessel_transport.h"
#include "pkg_tessel_api/io/vertx_event_bus_stomp.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"
#include "tessel_desktop/core/configuration.h"

#include "generated_shop.h"
#include "minimal_libcurl_loop.h"
#include "tessel_stub_process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono;
using Json = nlohmann::ordered_json;
using ks::bench::generatedShop;
using ks::bench::TesselStubProcess;
using ks::bench::threadCpuTime;

constexpr milliseconds kPause(10);

// Counts the requests of a run on their way to HTTP and, while asked to, keeps their bodies so
// that the reference loop can replay them.
std::atomic<std::size_t> g_requests{0};
std::vector<std::string>* g_recording = nullptr;

class CountedRequests
{
public:
    CountedRequests()
    {
        m_previous = ks::TesselTransport::replace([](const ks::HttpRequest& request, ks::StopToken stop) {
            ++g_requests;
            if (g_recording)
                g_recording->push_back(request.body);
            return ks::HttpClient::forThread().send(request, std::move(stop));
        });
    }
    ~CountedRequests() { ks::TesselTransport::replace(m_previous); }
    CountedRequests(const CountedRequests&) = delete;
    CountedRequests& operator=(const CountedRequests&) = delete;

private:
    ks::TesselTransport::Send m_previous;
};

struct RunFigures
{
    std::size_t requests = 0;
    std::vector<std::string> bodies; // when recorded
    nanoseconds wall{0};
    nanoseconds clientCpu{0};
    nanoseconds stubCpu{0};
};

// One report run against the stub; its messages go to a port that reaches nobody, so they cost
// their making only.
RunFigures runReport(const TesselStubProcess& stub, bool record = false)
{
    auto userModel = std::make_shared<ks::KSApiUserModel>();
    userModel->setSessionId("s-bench");
    userModel->setUserId("#5:1");
    auto configuration = std::make_shared<ks::Configuration>();
    configuration->setOptions({{"rest", stub.url()}});
    const korvel::KorvelShopDuplicatesReportWorkerParameters parameters(
        ks::SendPort(), std::make_shared<const ks::SimpleRunnerTextEn>(), std::make_shared<ks::Tessel>(), configuration,
        std::make_shared<ks::VertxEventBusSTOMP>(), userModel, "/tmp/Korvel_shop_report.txt",
        std::make_shared<const korvel::KorvelShopDuplicatesReportTextEn>());

    const CountedRequests counting;
    g_requests = 0;
    std::vector<std::string> bodies;
    g_recording = record ? &bodies : nullptr;
    const nanoseconds stubStart = stub.cpuTime();
    const nanoseconds clientStart = threadCpuTime();
    const auto start = steady_clock::now();
    korvel::KorvelShopDuplicatesReportWorker(parameters).run();
    RunFigures figures;
    figures.wall = steady_clock::now() - start;
    figures.clientCpu = threadCpuTime() - clientStart;
    figures.stubCpu = stub.cpuTime() - stubStart;
    figures.requests = g_requests;
    figures.bodies = std::move(bodies);
    g_recording = nullptr;
    return figures;
}

// The reference: the run's exact requests, one after the other over one kept-alive connection;
// with `pauses`, the loop also sleeps where the report does (before each name's duplicate lookup
// and once at the end), so that both meet the same machine after each sleep.
class ReplayingLoop
{
public:
    ReplayingLoop(const TesselStubProcess& stub, std::vector<std::string> bodies)
        : m_loop(stub.url() + "/rest/s-bench", bodies.front())
        , m_bodies(std::move(bodies))
    {
        m_loop.request(); // connected
    }

    void replay(bool pauses = false)
    {
        static const std::string duplicateLookup
            = "address=ks.file.persister.get.duplicate.ids.by.file.name.from.file.group&";
        for (const std::string& body : m_bodies) {
            if (pauses && body.starts_with(duplicateLookup))
                std::this_thread::sleep_for(kPause);
            m_loop.request(body);
        }
        if (pauses)
            std::this_thread::sleep_for(kPause);
    }
    std::size_t requests() const { return m_bodies.size(); }

private:
    ks::bench::MinimalLibcurlLoop m_loop;
    std::vector<std::string> m_bodies;
};

void BM_ReportRunAgainstTheStub(benchmark::State& state)
{
    constexpr int kDuplicateNames = 120;
    constexpr milliseconds kDelay(1);
    const Json shop = generatedShop(1200, kDuplicateNames);
    const TesselStubProcess stub(shop, kDelay);
    // Connected, the first touch of everything paid, and the requests recorded for the loop.
    ReplayingLoop reference(stub, runReport(stub, /*record=*/true).bodies);

    RunFigures figures;
    nanoseconds referenceWall{0};
    for (auto _ : state) {
        figures = runReport(stub);
        state.SetIterationTime(duration<double>(figures.wall).count());
        const auto start = steady_clock::now();
        reference.replay();
        referenceWall = steady_clock::now() - start;
    }
    const nanoseconds pauses = kDuplicateNames * kPause;
    const double floorMs = double(figures.requests * kDelay.count() + kDuplicateNames * kPause.count());
    state.counters["requests"] = double(figures.requests);
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = duration<double, std::milli>(figures.wall).count() / floorMs;
    state.counters["reference_ratio"]
        = duration<double, std::milli>(referenceWall).count() / double(reference.requests() * kDelay.count());
    state.counters["loop_ratio"] = duration<double>(figures.wall) / duration<double>(referenceWall + pauses);
}

// Client CPU per request of report runs beside the loop replaying their requests, in alternating
// rounds of about 3,000 requests each side. The loop replays them twice: pausing where the report
// pauses ("ratio"), and back to back ("ratio_unpaused"). A thread that has slept for 10 ms finds
// its caches cold and pays for it in the requests that follow; only the first figure compares like
// with like.
void BM_ReportCpuPerRequest(benchmark::State& state)
{
    const int scale = int(state.range(0));
    const TesselStubProcess stub(generatedShop(150 * scale, 24 * scale));
    ReplayingLoop reference(stub, runReport(stub, /*record=*/true).bodies);
    const int rounds = int(std::max<std::size_t>(1, 3000 / reference.requests()));

    nanoseconds reportCpu{0};
    nanoseconds pausedCpu{0};
    nanoseconds unpausedCpu{0};
    std::size_t requests = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            const RunFigures figures = runReport(stub);
            reportCpu += figures.clientCpu;
            requests += figures.requests;
            nanoseconds start = threadCpuTime();
            reference.replay(/*pauses=*/true);
            pausedCpu += threadCpuTime() - start;
            start = threadCpuTime();
            reference.replay();
            unpausedCpu += threadCpuTime() - start;
        }
    }
    const auto perRequest
        = [&](nanoseconds cpu, std::size_t count) { return duration<double, std::micro>(cpu).count() / double(count); };
    const double reportUs = perRequest(reportCpu, requests);
    const double pausedUs = perRequest(pausedCpu, rounds * reference.requests());
    const double unpausedUs = perRequest(unpausedCpu, rounds * reference.requests());
    state.counters["requests"] = double(reference.requests());
    state.counters["report_us"] = reportUs;
    state.counters["loop_us"] = pausedUs;
    state.counters["loop_unpaused_us"] = unpausedUs;
    state.counters["ratio"] = reportUs / pausedUs;
    state.counters["ratio_unpaused"] = reportUs / unpausedUs;
}

void BM_ReportGrowth(benchmark::State& state)
{
    const int scales[] = {1, 10, 100};
    // Runs of one size vary by a tenth and more on a busy machine: the sizes that are compared take
    // turns, 10x four times and 100x twice, and their means are compared.
    const int order[] = {0, 1, 2, 1, 1, 2, 1};
    RunFigures sums[3];
    int runs[3] = {0, 0, 0};
    for (auto _ : state) {
        std::unique_ptr<TesselStubProcess> stubs[3];
        for (int i = 0; i < 3; ++i)
            stubs[i] = std::make_unique<TesselStubProcess>(generatedShop(150 * scales[i], 24 * scales[i]));
        for (const int i : order) {
            const RunFigures figures = runReport(*stubs[i]);
            sums[i].requests = figures.requests;
            sums[i].clientCpu += figures.clientCpu;
            sums[i].stubCpu += figures.stubCpu;
            ++runs[i];
        }
    }
    const auto ms = [](nanoseconds sum, int count) { return duration<double, std::milli>(sum).count() / count; };
    for (int i = 0; i < 3; ++i) {
        const std::string scale = std::to_string(scales[i]) + "x";
        state.counters["requests_" + scale] = double(sums[i].requests);
        state.counters["client_ms_" + scale] = ms(sums[i].clientCpu, runs[i]);
        state.counters["stub_ms_" + scale] = ms(sums[i].stubCpu, runs[i]);
    }
    state.counters["client_growth"] = ms(sums[2].clientCpu, runs[2]) / ms(sums[1].clientCpu, runs[1]);
    state.counters["stub_growth"] = ms(sums[2].stubCpu, runs[2]) / ms(sums[1].stubCpu, runs[1]);
}

} // namespace

BENCHMARK(BM_ReportRunAgainstTheStub)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReportCpuPerRequest)->Arg(1)->Arg(100)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ReportGrowth)->Unit(benchmark::kSecond)->Iterations(1);
