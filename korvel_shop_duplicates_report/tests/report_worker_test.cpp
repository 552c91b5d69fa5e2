#include "report_test_support.h"

#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text_nl.h"

#include "pkg_core/extensions/file_extension.h"

#include "pkg_tessel_api/io/vertx_event_bus_stomp.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"

#include "ks_platform/service_locator.h"

#include <gtest/gtest.h>

#include <QTest>

#include <map>
#include <set>

using namespace korvel;
using namespace korvel::testing;
using ks::testing::TesselFixture;
using ks::testing::TesselStubCall;
using ks::testing::TesselStubServer;
using namespace std::chrono_literals;

namespace
{

// Back-end addresses, shortened for the tables below.
const std::map<std::string, std::string> kAddresses = {
    {"customer", "ks.customer.persister.get.customer.by.name"},
    {"definitionsOfType", "ks.metadata.definition.persister.get.metadatadefinition.names.by.input.type"},
    {"definitions", "ks.metadata.definition.persister.get.metadatadefinitions"},
    {"definition", "ks.metadata.definition.persister.get.metadatadefinition.by.id"},
    {"folder", "ks.folder.persister.get.folder.by.name"},
    {"tree", "ks.folder.persister.get.folder.tree.ids"},
    {"names", "ks.file.persister.get.duplicate.names.from.file.group"},
    {"fileIds", "ks.file.persister.get.file.ids.from.folder.id"},
    {"file", "ks.file.persister.get.file.by.id"},
    {"path", "ks.file.persister.get.physical.path.fragment.by.id"},
    {"duplicateIds", "ks.file.persister.get.duplicate.ids.by.file.name.from.file.group"},
    {"stack", "ks.file.persister.get.file.stack"},
    {"hash", "ks.file.persister.get.file.hash.by.id"},
};

std::shared_ptr<TesselFixture> fixtureWith(const std::vector<Json>& extraFaults)
{
    Json document = goldenFixture();
    for (auto it = extraFaults.rbegin(); it != extraFaults.rend(); ++it)
        document["faults"].insert(document["faults"].begin(), *it);
    return std::make_shared<TesselFixture>(document);
}

std::vector<std::string> firstLines(const std::vector<std::string>& lines, std::size_t count)
{
    return {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size()))};
}

// A compact form of a call, for comparing sequences.
std::vector<std::string> summary(const std::vector<TesselStubCall>& calls)
{
    std::vector<std::string> lines;
    for (const auto& call : calls)
        lines.push_back(call.sessionId + " " + call.address + " " + call.data.dump());
    return lines;
}

// A back-end fault injected at one request, and where the run must end because of it.
struct FaultCase
{
    const char* name;
    Json fault;
    std::size_t linesBeforeTheEnd;
    const char* failure;
};

enum class LastCall
{
    Any,
    TheFaultyOne
};

// Each case: the messages up to the end, the failure passed on, the registrations gone; then a
// clean run on the same background worker that completes.
template <std::size_t N>
void expectEachFaultEndsTheRunThenACleanRunCompletes(const FaultCase (&cases)[N], LastCall lastCall)
{
    const auto golden = goldenTranscript();
    ReportRunner runner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            FixtureTransport transport(fixtureWith({c.fault}));
            const auto lines = runner.run(*runner.parameters("http://tessel.invalid"));
            EXPECT_EQ(runner.end(), std::string("failed: ") + c.failure);
            EXPECT_EQ(lines, firstLines(golden, c.linesBeforeTheEnd));
            if (lastCall == LastCall::TheFaultyOne) {
                EXPECT_EQ(transport.calls().back().data, c.fault["when"]) << "nothing is sent after the failure";
            }
            EXPECT_FALSE(runner.workerHoldsRegistrations());
        }
        FixtureTransport transport(std::make_shared<TesselFixture>(goldenFixture()));
        EXPECT_EQ(runner.run(*runner.parameters("http://tessel.invalid")), golden);
        EXPECT_EQ(runner.end(), "completed");
    }
}

} // namespace

// Every branch of both phases, each absorbed failure included; the window's user model changes
// right after the hand-over and the run keeps the session and user of its Start.
TEST(ReportWorker, GoldenRunAgainstAFakeAtTheRequestSeam)
{
    FixtureTransport transport(std::make_shared<TesselFixture>(goldenFixture()));
    ReportRunner runner;
    const auto parameters = runner.parameters("http://tessel.invalid");
    runner.start(*parameters);
    parameters->userModel()->setSessionId("s-changed");
    parameters->userModel()->setUserId("#5:99");
    ASSERT_TRUE(runner.waitForEnd());

    EXPECT_EQ(runner.end(), "completed");
    EXPECT_EQ(runner.lines(), goldenTranscript());
    EXPECT_FALSE(runner.workerHoldsRegistrations());

    const auto calls = transport.calls();
    for (const auto& call : calls)
        EXPECT_EQ(call.sessionId, "s-golden") << call.address;

    const std::vector<std::pair<std::string, Json>> setUp = {
        {"customer", {{"name", "Korvel"}}},
        {"definitionsOfType", {{"customer", "#11:0"}, {"inputType", "FileLink"}}},
        {"definitionsOfType", {{"customer", "#11:0"}, {"inputType", "ShopTrunkOrderButton"}}},
        {"definitions", {{"customer", "#11:0"}}},
        {"folder", {{"customer", "#11:0"}, {"name", "Shop"}}},
        {"tree", {{"customer", "#11:0"}, {"user", "#5:1"}, {"folder", "#31:0"}}},
        {"names",
         {{"customer", "#11:0"},
          {"user", "#5:1"},
          {"rootFolder", "#31:0"},
          {"fileGroup", "Shop"},
          {"ids", {"#31:0", "#31:1", "#31:3", "#31:2", "#31:4", "#31:5"}}}},
        {"fileIds", {{"customer", "#11:0"}, {"folder", "#31:0"}}},
        {"file", {{"file", "#41:0"}}},
    };
    ASSERT_GT(calls.size(), setUp.size());
    for (std::size_t i = 0; i < setUp.size(); ++i) {
        EXPECT_EQ(calls[i].address, kAddresses.at(setUp[i].first)) << i;
        EXPECT_EQ(calls[i].data, setUp[i].second) << i;
    }

    // The first name of the second phase: its id lookup, then each file with the fingerprint off.
    const auto firstDuplicate = std::find_if(calls.begin(), calls.end(), [](const TesselStubCall& call) {
        return call.address == kAddresses.at("duplicateIds");
    });
    ASSERT_NE(firstDuplicate, calls.end());
    EXPECT_EQ(firstDuplicate->data,
              Json({{"customer", "#11:0"},
                    {"user", "#5:1"},
                    {"rootFolder", "#31:0"},
                    {"fileGroup", "Shop"},
                    {"name", "same.jpg"},
                    {"ids", {"#31:0", "#31:1", "#31:3", "#31:2", "#31:4", "#31:5"}}}));
    EXPECT_EQ((firstDuplicate + 1)->data, Json({{"file", "#41:10"}, {"_withFingerprint", false}}));

    // The first request to each remaining address, with exactly its keys.
    const std::vector<std::pair<std::string, Json>> firstOfTheRest = {
        {"path", {{"file", "#41:1"}}},
        {"hash", {{"file", "#41:10"}}},
        {"stack", {{"customer", "#11:0"}, {"file", "#41:12"}}},
        {"definition", {{"metadataDefinition", "#21:7"}}},
    };
    for (const auto& [name, data] : firstOfTheRest) {
        const auto first = std::find_if(calls.begin(), calls.end(), [&, &name = name](const TesselStubCall& call) {
            return call.address == kAddresses.at(name);
        });
        ASSERT_NE(first, calls.end()) << name;
        EXPECT_EQ(first->data, data) << name;
    }

    // One request per file and per listed entry: links to one record ask no hash, a shared target is
    // asked once per file, a failed or multi-link file asks no definition.
    std::map<std::string, int> counts;
    for (const auto& call : calls)
        ++counts[call.address];
    const std::map<std::string, int> expected = {
        {"customer", 1},    {"definitionsOfType", 2},
        {"definitions", 1}, {"folder", 1},
        {"tree", 1},        {"names", 1},
        {"fileIds", 6},     {"file", 34 + 28},
        {"path", 4},        {"duplicateIds", 13},
        {"definition", 11}, {"stack", 15},
        {"hash", 18},
    };
    for (const auto& [name, count] : expected)
        EXPECT_EQ(counts[kAddresses.at(name)], count) << name;
    EXPECT_EQ(calls.size(), 136u);
}

// The same run over HTTP against the stub gives the same transcript and the same requests.
TEST(ReportWorker, GoldenRunOverHttpAgainstTheStub)
{
    std::vector<std::string> inProcess;
    {
        FixtureTransport transport(std::make_shared<TesselFixture>(goldenFixture()));
        ReportRunner runner;
        runner.run(*runner.parameters("http://tessel.invalid"));
        inProcess = summary(transport.calls());
    }

    TesselStubServer server(std::make_shared<TesselFixture>(goldenFixture()));
    ReportRunner runner;
    EXPECT_EQ(runner.run(*runner.parameters(server.url())), goldenTranscript());
    EXPECT_EQ(runner.end(), "completed");
    EXPECT_EQ(summary(server.calls()), inProcess);
    EXPECT_FALSE(runner.workerHoldsRegistrations());
}

// Runs that end early: the messages up to the end, the failure passed on, the registrations gone,
// and a following run on the same background worker that completes.
TEST(ReportWorker, RunsThatEndEarly)
{
    const auto refused = Json::parse(R"({"status": "error", "message": "Not allowed"})");
    const auto ok = [](const char* result) { return Json{{"status", "ok"}, {"result", Json::parse(result)}}; };
    const FaultCase cases[] = {
        {"refused customer lookup",
         {{"address", kAddresses.at("customer")}, {"reply", refused}},
         3,
         "ErrorResultException"},
        {"customer lookup without a reply",
         {{"address", kAddresses.at("customer")}, {"close", true}},
         3,
         "HttpException"},
        {"customer id of the wrong kind",
         {{"address", kAddresses.at("customer")}, {"reply", ok(R"({"@rid": ["#11:0"]})")}},
         3,
         "TypeError"},
        {"tree ids of the wrong kind",
         {{"address", kAddresses.at("tree")}, {"reply", ok(R"({"ids": "#31:0"})")}},
         3,
         "TypeError"},
        {"duplicate names of the wrong kind",
         {{"address", kAddresses.at("names")}, {"reply", ok(R"({"names": "same.jpg"})")}},
         4,
         "TypeError"},
        {"refused file ids of a folder",
         {{"address", kAddresses.at("fileIds")}, {"when", {{"folder", "#31:3"}}}, {"reply", refused}},
         51,
         "ErrorResultException"},
        {"file definitions of the wrong kind",
         {{"address", kAddresses.at("file")},
          {"when", {{"file", "#41:1"}}},
          {"reply", ok(R"({"@rid": "#41:1", "name": "three.jpg", "metadataDefinitions": "#21:0"})")}},
         9,
         "TypeError"},
        // Found out when the first file's definitions are counted, not when the list arrives.
        {"a definition's record id of the wrong kind",
         {{"address", kAddresses.at("definitions")},
          {"reply", ok(R"({"objects": [{"@rid": "#21:0", "name": "media_type"}, {"@rid": 21, "name": "x"}]})")}},
         7,
         "TypeError"},
        {"refused path fragment",
         {{"address", kAddresses.at("path")}, {"when", {{"file", "#41:1"}}}, {"reply", refused}},
         9,
         "ErrorResultException"},
        {"failed duplicate-id lookup",
         {{"address", kAddresses.at("duplicateIds")}, {"when", {{"name", "differ.jpg"}}}, {"close", true}},
         90,
         "HttpException"},
        {"duplicate ids of the wrong kind",
         {{"address", kAddresses.at("duplicateIds")},
          {"when", {{"name", "same.jpg"}}},
          {"reply", ok(R"({"ids": [7]})")}},
         88,
         "TypeError"},
    };

    expectEachFaultEndsTheRunThenACleanRunCompletes(cases, LastCall::Any);
}

// In the second phase a refusal is absorbed (the golden run has one at each of these requests), but
// a request that gets no reply, or a reply that cannot be read, fails the run where it happens:
// it is never reported as a file that links to nothing or to other media.
TEST(ReportWorker, ASecondPhaseRequestWithoutAReadableReplyFailsTheRun)
{
    const Json halfJson = R"({"status": "ok", "result": {"na)";
    const Json errorPage = "<html><body>502 Bad Gateway</body></html>";
    const FaultCase cases[] = {
        {"file record without a reply",
         {{"address", kAddresses.at("file")},
          {"when", {{"file", "#41:10"}, {"_withFingerprint", false}}},
          {"close", true}},
         88,
         "HttpException"},
        {"link definition cut in half",
         {{"address", kAddresses.at("definition")}, {"when", {{"metadataDefinition", "#21:7"}}}, {"reply", halfJson}},
         96,
         "UnreadableReplyException"},
        {"stack of a file with several links without a reply",
         {{"address", kAddresses.at("stack")}, {"when", {{"customer", "#11:0"}, {"file", "#41:21"}}}, {"close", true}},
         107,
         "HttpException"},
        {"hash answered by an error page",
         {{"address", kAddresses.at("hash")}, {"when", {{"file", "#41:10"}}}, {"reply", errorPage}},
         88,
         "UnreadableReplyException"},
        {"stack of a listed file cut in half",
         {{"address", kAddresses.at("stack")},
          {"when", {{"customer", "#11:0"}, {"file", "#41:12"}}},
          {"reply", halfJson}},
         91,
         "UnreadableReplyException"},
    };

    expectEachFaultEndsTheRunThenACleanRunCompletes(cases, LastCall::TheFaultyOne);
}

// A registration that fails partway (the worker's locator holds an event-bus shell already): the run
// ends before its first line and request, takes back the configuration it did register, and leaves
// the shell it found.
TEST(ReportWorker, ARegistrationThatFailsPartwayIsTakenBack)
{
    FixtureTransport transport(std::make_shared<TesselFixture>(goldenFixture()));
    ReportRunner runner;
    const std::shared_ptr<ks::VertxEventBus> found = std::make_shared<ks::VertxEventBusSTOMP>();
    runner.onWorker([found] { ks::ServiceLocator::instance().registerSingleton<ks::VertxEventBus>(found); });

    EXPECT_EQ(runner.run(*runner.parameters("http://tessel.invalid")), std::vector<std::string>());
    EXPECT_EQ(runner.end(), "failed: Exception");
    EXPECT_TRUE(transport.calls().empty());

    auto left = std::make_shared<std::vector<bool>>();
    runner.onWorker([found, left] {
        auto& locator = ks::ServiceLocator::instance();
        *left = {locator.isRegistered<ks::IConfiguration>(), locator.get<ks::VertxEventBus>() == found,
                 locator.isRegistered<ks::KSApiUserModel>()};
        locator.unregister<ks::VertxEventBus>();
    });
    EXPECT_EQ(*left, std::vector<bool>({false, true, false}));

    EXPECT_EQ(runner.run(*runner.parameters("http://tessel.invalid")), goldenTranscript());
    EXPECT_EQ(runner.end(), "completed");
}

// A customer the back-end does not know: every lookup gets the empty id, the tree is empty, and
// the run still goes through both phases. A run started in Dutch names its last step "Valideren".
TEST(ReportWorker, UnknownCustomerGivesAnEmptyRunWithTheValidateStepInTheRunsLanguage)
{
    FixtureTransport transport(std::make_shared<TesselFixture>(Json::parse(R"({"sessionId": "s-golden"})")));
    ReportRunner runner;
    const auto lines
        = runner.run(*runner.parameters("http://tessel.invalid", std::make_shared<KorvelShopDuplicatesReportTextNl>()));
    EXPECT_EQ(runner.end(), "completed");
    const std::vector<std::string> expected = {
        // The line names the report file the frame writes, not the ".txt" output file it derives it from.
        std::string("text: File: '") + ks::changeExtension(kGoldenOutputFile, "log").string() + "'",
        "text: .",
        "crumb: Data",
        "crumb: Metadata",
        "message:",
        "progress: 0 of 0",
        "secondary: 0 of 0",
        "crumb: Valideren",
        "message:",
        "progress: 0 of 0",
    };
    EXPECT_EQ(lines, expected);
    const auto calls = transport.calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[5].data, Json({{"customer", ""}, {"user", "#5:1"}, {"folder", ""}}));
}

// Closing the window stops the worker while a request waits for a slow back-end: the request is
// aborted at once instead of being waited for.
TEST(ReportWorker, ClosingTheWorkerAbortsTheRequestInFlight)
{
    TesselStubServer server(std::make_shared<TesselFixture>(goldenFixture()), 20s);
    ReportRunner runner;
    const auto parameters = runner.parameters(server.url());
    runner.start(*parameters);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() >= 1; }, 10000));

    const auto start = std::chrono::steady_clock::now();
    runner.worker().close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// A stop during the second phase is never taken for an absorbed failure: the run ends at the next
// request instead of reporting the remaining names as broken. A stop before a pause ends it there.
TEST(ReportWorker, AStopEndsTheRunAtTheNextRequestOrPause)
{
    const auto golden = goldenTranscript();
    ReportRunner runner;
    struct Case
    {
        const char* name;
        Json stopAt; // the call during which the stop is requested, and its occurrence
        int occurrence;
        Json lastCall;
        std::size_t lines;
        const char* failure;
    };
    const Case cases[] = {
        {"in an absorbing handler",
         {{"file", "#41:10"}, {"_withFingerprint", false}},
         1,
         {{"file", "#41:11"}, {"_withFingerprint", false}},
         88,
         "HttpException"},
        {"before the pause", {{"file", "#41:6"}}, 2, {{"file", "#41:6"}}, 86, "Exception"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ks::StopSource stop;
        int seen = 0;
        FixtureTransport transport(std::make_shared<TesselFixture>(goldenFixture()), [&](const TesselStubCall& call) {
            if (call.data == c.stopAt && ++seen == c.occurrence)
                stop.requestStop();
        });
        runner.start(*runner.parameters("http://tessel.invalid"), stop.token());
        ASSERT_TRUE(runner.waitForEnd());
        EXPECT_EQ(runner.end(), std::string("failed: ") + c.failure);
        EXPECT_EQ(runner.lines(), firstLines(golden, c.lines));
        EXPECT_EQ(transport.calls().back().data, c.lastCall);
        EXPECT_FALSE(runner.workerHoldsRegistrations());
    }
}
