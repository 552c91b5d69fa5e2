// Report runs over HTTP against tessel_stub, which runs in a process of its own (the benchmark
// starts it), over generated shops of ten folders.
//
// BM_ReportRunAgainstTheStub: the stub waits 1 ms before each reply; the shop has 1,200 files and
// 120 duplicate names (about 2,500 requests). The counter "ratio" is the wall time over the floor
// that the back-end's delay and the report's pauses set, requests x 1 ms + names x 10 ms; it
// should stay at or below 1.08. Beside it, "reference_ratio" is the same figure of a minimal
// libcurl keep-alive loop making as many requests to the same stub in the same run: what the
// machine allows at the moment (on a busy machine every wake-up comes late).
//
// BM_ReportGrowth: the same kind of shop at 1x, 10x and 100x (150 files and 24 duplicate names
// per 1x; the ten folders stay, since every duplicate lookup carries the whole tree's ids), the
// stub answering at once. The counters "client_growth" and "stub_growth" are the CPU time of the report
// (the calling thread) and of the stub process at 100x over 10x; linear growth is 10, and they
// should stay at or below 11.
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

#include "minimal_libcurl_loop.h"
#include "tessel_stub_process.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace
{

using namespace std::chrono;
using Json = nlohmann::ordered_json;
using ks::bench::TesselStubProcess;
using ks::bench::threadCpuTime;

constexpr int kFolders = 10;
constexpr milliseconds kPause(10);

// A shop in ten folders: every tenth file lacks a definition; the duplicate names alternate
// between two and three files, a third of them linking to one record, a quarter differing in
// content.
Json generatedShop(int uniqueFiles, int duplicateNames)
{
    const Json counted = {"#21:0", "#21:1", "#21:2", "#21:3"};
    Json document{{"sessionId", "s-bench"}, {"customers", {{{"@rid", "#11:0"}, {"name", "Korvel"}}}}};
    Json definitions = Json::array();
    const char* names[] = {"media_type", "trunk_size", "stock_code", "shop_price"};
    for (int i = 0; i < 4; ++i)
        definitions.push_back({{"@rid", "#21:" + std::to_string(i)}, {"name", names[i]}, {"inputType", "Text"}});
    definitions.push_back({{"@rid", "#21:7"}, {"name", "shop_link"}, {"inputType", "FileLink"}});
    definitions.push_back({{"@rid", "#21:9"}, {"name", "shop_order"}, {"inputType", "ShopTrunkOrderButton"}});
    document["definitions"] = definitions;

    Json folders = Json::array({{{"@rid", "#31:0"}, {"name", "Shop"}}});
    for (int i = 1; i < kFolders; ++i)
        folders.push_back({{"@rid", "#31:" + std::to_string(i)},
                           {"name", "Folder " + std::to_string(i)},
                           {"parent", i % 3 == 0 ? "#31:" + std::to_string(i - 1) : std::string("#31:0")}});
    document["folders"] = folders;

    Json files = Json::array();
    Json hashes = Json::object();
    int next = 0;
    const auto addFile = [&](const std::string& name, Json definitions, Json values) {
        const std::string id = "#41:" + std::to_string(next);
        const int folder = next % 10 == 9 ? 1 + next / 10 % (kFolders - 1) : 0;
        Json file{{"@rid", id}, {"name", name}, {"folder", "#31:" + std::to_string(folder)}};
        file["metadataDefinitions"] = std::move(definitions);
        file["values"] = std::move(values);
        files.push_back(file);
        ++next;
        return id;
    };
    for (int i = 0; i < uniqueFiles; ++i) {
        Json definitions = counted;
        if (i % 10 == 0)
            definitions.erase(definitions.begin());
        addFile("file-" + std::to_string(i) + ".jpg", definitions, Json::object());
    }
    for (int d = 0; d < duplicateNames; ++d) {
        const std::string name = "dup-" + std::to_string(d) + ".jpg";
        const int copies = d % 2 == 0 ? 2 : 3;
        for (int c = 0; c < copies; ++c) {
            if (d % 3 == 0) {
                Json definitions = counted;
                definitions.push_back("#21:7");
                addFile(name, definitions, {{"shop_link", "#51:" + std::to_string(d)}});
            } else {
                const std::string id = addFile(name, counted, Json::object());
                hashes[id] = d % 4 == 1 && c == 0 ? "other" : "h" + std::to_string(d);
            }
        }
    }
    document["files"] = files;
    document["hashes"] = hashes;
    return document;
}

// Counts the requests of a run on their way to HTTP.
std::atomic<std::size_t> g_requests{0};

class CountedRequests
{
public:
    CountedRequests()
    {
        m_previous = ks::TesselTransport::replace([](const ks::HttpRequest& request, std::stop_token stop) {
            ++g_requests;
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
    nanoseconds wall{0};
    nanoseconds clientCpu{0};
    nanoseconds stubCpu{0};
};

// One report run against the stub; its messages go to a port that reaches nobody, so they cost
// their making only.
RunFigures runReport(const TesselStubProcess& stub)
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
    const nanoseconds stubStart = stub.cpuTime();
    const nanoseconds clientStart = threadCpuTime();
    const auto start = steady_clock::now();
    korvel::KorvelShopDuplicatesReportWorker(parameters).run();
    RunFigures figures;
    figures.wall = steady_clock::now() - start;
    figures.clientCpu = threadCpuTime() - clientStart;
    figures.stubCpu = stub.cpuTime() - stubStart;
    figures.requests = g_requests;
    return figures;
}

void BM_ReportRunAgainstTheStub(benchmark::State& state)
{
    constexpr int kDuplicateNames = 120;
    constexpr milliseconds kDelay(1);
    const Json shop = generatedShop(1200, kDuplicateNames);
    const TesselStubProcess stub(shop, kDelay);
    runReport(stub); // connected, and the first touch of everything paid

    ks::bench::MinimalLibcurlLoop reference(
        stub.url() + "/rest/s-bench",
        "address=ks.customer.persister.get.customer.by.name&data=base64%3AeyJuYW1lIjoiS29ydmVsIn0%3D");
    reference.request();

    RunFigures figures;
    nanoseconds referenceWall{0};
    for (auto _ : state) {
        figures = runReport(stub);
        state.SetIterationTime(duration<double>(figures.wall).count());
        const auto start = steady_clock::now();
        for (std::size_t i = 0; i < figures.requests; ++i)
            reference.request();
        referenceWall = steady_clock::now() - start;
    }
    const double floorMs = double(figures.requests * kDelay.count() + kDuplicateNames * kPause.count());
    state.counters["requests"] = double(figures.requests);
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = duration<double, std::milli>(figures.wall).count() / floorMs;
    state.counters["reference_ratio"]
        = duration<double, std::milli>(referenceWall).count() / double(figures.requests * kDelay.count());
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
BENCHMARK(BM_ReportGrowth)->Unit(benchmark::kSecond)->Iterations(1);
