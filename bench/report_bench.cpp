// One report run over HTTP against tessel_stub, which waits 1 ms before each reply, over a generated
// shop of 1,500 files and 120 duplicate names (about 2,500 requests). The counter "ratio" is the
// wall time over the floor that the back-end's delay and the report's pauses set:
// requests x 1 ms + names x 10 ms. It should stay at or below 1.15.
//   cmake -B build-bench -DKS_BUILD_BENCH=ON && cmake --build build-bench --target report_bench

#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text_en.h"
#include "korvel_shop_duplicates_report/process/korvel_shop_duplicates_report_worker.h"
#include "korvel_shop_duplicates_report/vo/korvel_shop_duplicates_report_worker_parameters.h"

#include "pkg_simple_runner/l10n/simple_runner_text_en.h"
#include "pkg_tessel_api/api/tessel.h"
#include "pkg_tessel_api/io/vertx_event_bus_stomp.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"
#include "tessel_desktop/core/configuration.h"

#include "tessel_stub/tessel_stub_server.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

using Json = ks::testing::TesselFixture::Json;

constexpr int kFolders = 10;
constexpr int kUniqueFiles = 1200;
constexpr int kDuplicateNames = 120;
constexpr std::chrono::milliseconds kDelay(1);
constexpr std::chrono::milliseconds kPause(10);

// A shop in ten folders: every tenth file lacks a definition; the duplicate names alternate
// between two and three files, a third of them linking to one record, a quarter differing in
// content.
Json generatedShop()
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
        Json file{{"@rid", id}, {"name", name}, {"folder", "#31:" + std::to_string(next % kFolders)}};
        file["metadataDefinitions"] = std::move(definitions);
        file["values"] = std::move(values);
        files.push_back(file);
        ++next;
        return id;
    };
    for (int i = 0; i < kUniqueFiles; ++i) {
        Json definitions = counted;
        if (i % 10 == 0)
            definitions.erase(definitions.begin());
        addFile("file-" + std::to_string(i) + ".jpg", definitions, Json::object());
    }
    for (int d = 0; d < kDuplicateNames; ++d) {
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

void BM_ReportRunAgainstTheStub(benchmark::State& state)
{
    const Json shop = generatedShop();
    std::size_t requests = 0;
    double floorMs = 0;
    double wallMs = 0;
    for (auto _ : state) {
        ks::testing::TesselStubServer server(std::make_shared<ks::testing::TesselFixture>(shop), kDelay);
        auto userModel = std::make_shared<ks::KSApiUserModel>();
        userModel->setSessionId("s-bench");
        userModel->setUserId("#5:1");
        // A port that reaches nobody: the messages cost their making only.
        auto configuration = std::make_shared<ks::Configuration>();
        configuration->setOptions({{"rest", server.url()}});
        const korvel::KorvelShopDuplicatesReportWorkerParameters parameters(
            ks::SendPort(), std::make_shared<const ks::SimpleRunnerTextEn>(), std::make_shared<ks::Tessel>(),
            configuration, std::make_shared<ks::VertxEventBusSTOMP>(), userModel, "/tmp/Korvel_shop_report.txt",
            std::make_shared<const korvel::KorvelShopDuplicatesReportTextEn>());

        const auto start = std::chrono::steady_clock::now();
        korvel::KorvelShopDuplicatesReportWorker(parameters).run();
        const auto wall = std::chrono::steady_clock::now() - start;

        requests = server.requestCount();
        floorMs = static_cast<double>(requests * kDelay.count() + kDuplicateNames * kPause.count());
        wallMs = std::chrono::duration<double, std::milli>(wall).count();
        state.SetIterationTime(std::chrono::duration<double>(wall).count());
    }
    state.counters["requests"] = static_cast<double>(requests);
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = wallMs / floorMs;
}

} // namespace

BENCHMARK(BM_ReportRunAgainstTheStub)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
