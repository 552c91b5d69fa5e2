/*
 * Drives KSDepotCheck against a local DepotServer stub whose replies are keyed by request line,
 * then checks the link the check offers and the requests the server saw. A check first asks for
 * the package's latest version. When that answer parses and is newer than the running version, it
 * asks for the installer matching the probed CPU architecture, and in the rows that expect it, it
 * also sends a usage record as a PUT. The fixture's runCheck runs one check until no request is
 * under way; tests set depot.replies, baseUrl or probe before calling it. Further tests cover path
 * encoding, refused names, logging, destruction while waiting, and the static helpers newerRelease
 * and versionNumber.
 */
#include "pkg_widgets/services/ks_depot_check.h"

#include "depot_fixture.h"

#include "ks_testing/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

using namespace ks;
using namespace ks::testing;
using namespace std::chrono_literals;

namespace
{

// Request lines as DepotServer reports them, method then path. The record path holds package,
// running version, user, host and platform, and the installer path percent-encodes the spaces of
// its file name.
const std::string kName = "korvel_shop_duplicates_report";
const std::string kVersionQuery = "GET /api/packages/korvel_shop_duplicates_report";
const std::string kRecord = "PUT /api/record/korvel_shop_duplicates_report/0.0.12/anna/mac-1/macos";
const std::string kInstaller13 = "GET /api/installers/korvel_shop_duplicates_report/versions/0.0.13/"
                                 "Korvel%20shop%20duplicates%20Installer-0.0.13.dmg";

// The installer query and the record run at the same time and may arrive in either order, so both
// sides are sorted before comparing.
std::vector<std::string> sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

struct Link
{
    std::string url;
    std::string label;
};

class DepotCheckTest : public ::testing::Test
{
protected:
    // Runs one check to its end and returns the link it offered, if any.
    std::optional<Link> runCheck(const std::string& version = "Version 0.0.12",
                                 const std::string& user = "anna",
                                 const std::string& host = "mac-1",
                                 const std::string& name = kName)
    {
        std::optional<Link> link;
        // A set baseUrl wins over the fixture's own server: the table test points each row at a
        // fresh server, and an empty string leaves the check with no server at all.
        KSDepotCheck::Inputs inputs{KSDepotClient(baseUrl ? *baseUrl : depot.server.url(), options),
                                    KSBuildVersion(name, "Build 2025-01-07 - 10:56:09", "Revision 27338", version),
                                    user, host, probe};
        // The callback may fire at most once per check; a second call fails the test but still
        // overwrites link.
        KSDepotCheck check(std::move(inputs), [&](const std::string& url, const std::string& label) {
            EXPECT_FALSE(link) << "a second link";
            link = Link{url, label};
        });
        check.start();
        // Zero requests under way means every query and the record have settled, so link holds its
        // final value when it is returned.
        EXPECT_TRUE(runUntil([&] { return check.requestsUnderWay() == 0; }));
        return link;
    }

    DepotServer depot;
    std::optional<std::string> baseUrl;
    HttpOptions options{2000ms, 1000ms, false};
    // Tests may replace the probe before runCheck; the default reports x86_64, whose installer
    // name carries no architecture tag.
    std::shared_ptr<ICpuArchitectureProbe> probe = std::make_shared<FakeCpuProbe>(CpuArchitecture::x86_64);
};

TEST_F(DepotCheckTest, ANewerVersionWithAnInstallerOffersThePackagePage)
{
    depot.replies[kVersionQuery] = StubReply::json(versionAnswer("0.0.13"));
    depot.replies[kInstaller13] = StubReply::json("{\"size\":1}");
    depot.replies[kRecord] = StubReply::json("{}");

    const auto link = runCheck();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->url, depot.server.url() + "/packages/korvel_shop_duplicates_report");
    // The link goes to the package page on the same server, not to the installer the check asked
    // about.
    EXPECT_EQ(link->label, "Download 0.0.13");
    // The installer query and the usage record are under way at the same time.
    EXPECT_EQ(sorted(depot.requestLines()), sorted({kVersionQuery, kInstaller13, kRecord}));
    // No request carries a body, the PUT record included: everything the server learns is in the
    // path.
    for (const auto& request : depot.server.requests())
        EXPECT_EQ(request.body, "") << request.method;
}

// Each row: the answers of the server and what the check does with them.
TEST_F(DepotCheckTest, AnswersThatOfferNoLink)
{
    struct Case
    {
        const char* what;
        StubReply versionReply;
        std::optional<StubReply> installerReply;
        std::vector<std::string> requests;
    };
    const std::vector<std::string> queryAndRecord{kVersionQuery, kRecord};
    const std::vector<std::string> queryOnly{kVersionQuery};
    const std::vector<std::string> all{kVersionQuery, kInstaller13, kRecord};
    // A failed, unanswered, redirected or unparseable version answer stops everything, record
    // included, while a 2xx answer of any other shape still leads to the record. The pre-release
    // 0.0.12-beta counts as older than the running 0.0.12. Only rows with a newer version go on to
    // the installer query, which is why those rows expect all three lines.
    const Case cases[] = {
        {"same version", StubReply::json(versionAnswer("0.0.12")), {}, queryAndRecord},
        {"older version", StubReply::json(versionAnswer("0.0.11")), {}, queryAndRecord},
        {"pre-release of the running version", StubReply::json(versionAnswer("0.0.12-beta")), {}, queryAndRecord},
        {"no installer for this machine", StubReply::json(versionAnswer("0.0.13")),
         StubReply::json("{\"error\":\"no such installer\"}", 404), all},
        {"installer answer is no object", StubReply::json(versionAnswer("0.0.13")), StubReply::json("[1,2]"), all},
        {"installer answer is text", StubReply::json(versionAnswer("0.0.13")), StubReply::text("{}", "text/plain"),
         all},
        {"installer query fails", StubReply::json(versionAnswer("0.0.13")), StubReply::json("{}", 500), all},
        {"installer answer is bad JSON", StubReply::json(versionAnswer("0.0.13")), StubReply::json("{"), all},
        {"installer query not answered", StubReply::json(versionAnswer("0.0.13")), StubReply::close(), all},
        {"server error", StubReply::json("{}", 500), {}, queryOnly},
        {"not found", StubReply::json("{}", 404), {}, queryOnly},
        {"redirect", StubReply::json("{}", 302), {}, queryOnly},
        {"no answer", StubReply::close(), {}, queryOnly},
        {"bad JSON", StubReply::json("{\"latest\":"), {}, queryOnly},
        {"JSON as plain text", StubReply::text(versionAnswer("0.0.13"), "text/plain"), {}, queryAndRecord},
        {"empty answer", StubReply::json(""), {}, queryAndRecord},
        {"a list", StubReply::json("[]"), {}, queryAndRecord},
        {"no latest", StubReply::json("{\"name\":\"x\"}"), {}, queryAndRecord},
        {"latest is a text", StubReply::json("{\"latest\":\"0.0.13\"}"), {}, queryAndRecord},
        {"no pubspec", StubReply::json("{\"latest\":{\"version\":\"0.0.13\"}}"), {}, queryAndRecord},
        {"version is a number", StubReply::json("{\"latest\":{\"pubspec\":{\"version\":13}}}"), {}, queryAndRecord},
        {"version is no version", StubReply::json(versionAnswer("latest")), {}, queryAndRecord},
        {"no description", StubReply::json(versionAnswer("0.0.13", "null")), {}, queryAndRecord},
        {"description is a number", StubReply::json(versionAnswer("0.0.13", "7")), {}, queryAndRecord},
        {"name is a list", StubReply::json(versionAnswer("0.0.13", "\"d\"", "[1]")), {}, queryAndRecord},
        {"another 2xx status", StubReply::json(versionAnswer("0.0.13"), 203), {}, queryAndRecord},
    };
    for (const Case& c : cases) {
        // A fresh server per row keeps the request lines of each row apart; the fixture's own
        // depot is not used here.
        DepotServer server;
        server.replies[kVersionQuery] = c.versionReply;
        if (c.installerReply)
            server.replies[kInstaller13] = *c.installerReply;
        server.replies[kRecord] = StubReply::json("{}");
        baseUrl = server.server.url();

        EXPECT_FALSE(runCheck()) << c.what;
        EXPECT_EQ(sorted(server.requestLines()), sorted(c.requests)) << c.what;
    }
}

TEST_F(DepotCheckTest, AnInstallerAnswerOfAnother2xxStatusSetsTheLinkAsWell)
{
    depot.replies[kVersionQuery] = StubReply::json(versionAnswer("0.0.13"));
    // An empty 204 text answer to the installer query still gives a link, whereas the table shows
    // a 203 answer to the version query giving none.
    depot.replies[kInstaller13] = StubReply::text("", "text/plain", 204);
    const auto link = runCheck();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->label, "Download 0.0.13");
}

TEST_F(DepotCheckTest, AFailingUsageRecordChangesNothing)
{
    depot.replies[kVersionQuery] = StubReply::json(versionAnswer("0.0.13"));
    depot.replies[kInstaller13] = StubReply::json("{}");
    depot.replies[kRecord] = StubReply::close();
    // The record is closed without an answer, yet the link comes and all three requests were made.
    EXPECT_TRUE(runCheck());
    EXPECT_EQ(depot.requestLines().size(), 3u);
}

TEST_F(DepotCheckTest, TheInstallerQueryAsksForTheCanonicalVersionAndTheMachinesDiskImage)
{
    probe = std::make_shared<FakeCpuProbe>(CpuArchitecture::arm64);
    // The version segment of the path is the canonical form with leading zeros dropped, while the
    // file name keeps the server's spelling and gains the arm64 tag before the version.
    depot.replies[kVersionQuery] = StubReply::json(versionAnswer("01.002.0013-rc.1"));
    const std::string installer = "GET /api/installers/korvel_shop_duplicates_report/versions/1.2.13-rc.1/"
                                  "Korvel%20shop%20duplicates%20Installer%20(arm64)-01.002.0013-rc.1.dmg";
    depot.replies[installer] = StubReply::json("{}");
    const auto link = runCheck();
    ASSERT_TRUE(link);
    // The label shows the version as the server wrote it.
    EXPECT_EQ(link->label, "Download 01.002.0013-rc.1");
    EXPECT_EQ(sorted(depot.requestLines()), sorted({kVersionQuery, installer, kRecord}));
}

// The server's texts go into the manifest through the YAML writer, and into the request path as one
// encoded segment: a description that would break the manifest or the path does neither.
TEST_F(DepotCheckTest, ServerTextsCannotBreakTheManifestOrThePath)
{
    // The \n in the raw string is a JSON escape, so the description holds a real newline, sent as
    // %0A. The characters '/', '?', '#' and '%' become %2F, %3F, %23 and %25, while ':' stays. The
    // trailing dot of the description is dropped before " Installer".
    depot.replies[kVersionQuery]
        = StubReply::json(versionAnswer("0.0.13", R"("Shop: a/b?c#d %41 ../x\nversion: 9.9.9.")"));
    const std::string installer = "GET /api/installers/korvel_shop_duplicates_report/versions/0.0.13/"
                                  "Shop:%20a%2Fb%3Fc%23d%20%2541%20..%2Fx%0Aversion:%209.9.9%20Installer-0.0.13.dmg";
    depot.replies[installer] = StubReply::json("{}");
    const auto link = runCheck();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->label, "Download 0.0.13");
    EXPECT_EQ(sorted(depot.requestLines()), sorted({kVersionQuery, installer, kRecord}));
}

TEST_F(DepotCheckTest, PeerTextsInThePathAreEncodedAsOneSegment)
{
    depot.replies["GET /api/packages/my%20pkg%2Fx%3F%23"] = StubReply::json(versionAnswer("0.0.1"));
    // The latest version 0.0.1 is older, so no installer query follows. The user's UTF-8 bytes
    // become %C3%BC, and the slashes of host and package name are encoded, so each text stays one
    // segment.
    runCheck("Version 0.0.12", "J\xC3\xBCrgen Smit", "host/../1", "my pkg/x?#");
    EXPECT_EQ(depot.requestLines(),
              (std::vector<std::string>{"GET /api/packages/my%20pkg%2Fx%3F%23",
                                        "PUT /api/record/my%20pkg%2Fx%3F%23/0.0.12/J%C3%BCrgen%20Smit/"
                                        "host%2F..%2F1/macos"}));
}

TEST_F(DepotCheckTest, DotSegmentsAreRefused)
{
    // A package named ".." is not asked for at all.
    runCheck("Version 0.0.12", "anna", "mac-1", "..");
    // No reply was set yet, but none was needed: the package name alone stops the check before any
    // request.
    EXPECT_TRUE(depot.requestLines().empty());

    // A user or host named "." or "..", or an empty version, leaves out the record only.
    depot.replies[kVersionQuery] = StubReply::json(versionAnswer("0.0.12"));
    runCheck("Version 0.0.12", "..", "mac-1");
    runCheck("Version 0.0.12", "anna", ".");
    runCheck("Version ", "anna", "mac-1");
    // The depot keeps its lines across runs, so three version queries and no record show that each
    // of the three inputs suppressed only the record.
    EXPECT_EQ(depot.requestLines(), (std::vector<std::string>(3, kVersionQuery)));
}

TEST_F(DepotCheckTest, ARunningVersionThatIsNoVersionOffersNoLinkButIsRecorded)
{
    depot.replies[kVersionQuery] = StubReply::json(versionAnswer("0.0.13"));
    depot.replies[kInstaller13] = StubReply::json("{}");
    // The running version "twelve" cannot be compared, so the newer 0.0.13 leads to no installer
    // query, but the record still carries the text as its version segment.
    EXPECT_FALSE(runCheck("Version twelve"));
    EXPECT_EQ(depot.requestLines(),
              (std::vector<std::string>{kVersionQuery,
                                        "PUT /api/record/korvel_shop_duplicates_report/twelve/anna/mac-1/macos"}));
}

TEST_F(DepotCheckTest, NoPackageServerMeansNoRequest)
{
    baseUrl = "";
    depot.replies[kVersionQuery] = StubReply::json(versionAnswer("0.0.13"));
    EXPECT_FALSE(runCheck());
    // An empty base URL means no connection to the stub is opened at all, not merely a failed
    // request.
    EXPECT_EQ(depot.server.connectionCount(), 0u);
}

TEST_F(DepotCheckTest, FailuresAreOnlyDebugLines)
{
    LogCapture log;
    depot.replies[kVersionQuery] = StubReply::json("{}", 500);
    EXPECT_FALSE(runCheck());
    // LogCapture collects lines by logger name; exactly one FINE line is expected for the whole
    // failed check.
    const auto lines = log.lines("KSDepotVersion");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "FINE: version query: Exception: The package server answered with status 500");
}

TEST_F(DepotCheckTest, ACheckDestroyedWhileWaitingDropsTheAnswerAndAbortsTheRequest)
{
    depot.replies[kVersionQuery] = StubReply::json(versionAnswer("0.0.13"));
    // The delay holds the answer back, so the check is destroyed while its version query is still
    // open.
    depot.replies[kVersionQuery].delay = 3000ms;
    bool linked = false;
    {
        KSDepotCheck check(KSDepotCheck::Inputs{KSDepotClient(depot.server.url(), options),
                                                KSBuildVersion(kName, "Build", "Revision", "Version 0.0.12"), "anna",
                                                "mac-1", probe},
                           [&](const std::string&, const std::string&) { linked = true; });
        check.start();
        ASSERT_TRUE(depot.server.waitForRequests(1));
    }
    // Long enough for a dropped answer to have come in.
    runUntil([] { return false; }, 300ms);
    EXPECT_FALSE(linked);
    // Only the version query reached the server: no installer query or record followed it.
    EXPECT_EQ(depot.requestLines().size(), 1u);
}

TEST(DepotCheck, NewerReleaseNamesTheInstallerOfThisMachine)
{
    FakeCpuProbe intel(CpuArchitecture::x86_64);
    const auto body = nlohmann::json::parse(versionAnswer("1.0.0", "\"Shop tool..\""));
    // Called without a server: newerRelease takes the parsed answer, the running version as a bare
    // number and the CPU probe.
    const auto release = KSDepotCheck::newerRelease(body, "0.9.9", &intel);
    ASSERT_TRUE(release);
    EXPECT_EQ(release->newest.toString(), "1.0.0");
    // The description "Shop tool.." loses one trailing dot, then " Installer-", the version and
    // ".dmg" follow; x86_64 adds no architecture tag.
    EXPECT_EQ(release->installerFile, "Shop tool. Installer-1.0.0.dmg");
    // A running version of only two parts, "0.9", makes newerRelease throw rather than return
    // empty.
    EXPECT_THROW(KSDepotCheck::newerRelease(body, "0.9", &intel), std::exception);
    // versionNumber strips a leading "Version " and passes a bare number through unchanged.
    EXPECT_EQ(KSDepotCheck::versionNumber("Version 0.0.12"), "0.0.12");
    EXPECT_EQ(KSDepotCheck::versionNumber("0.0.12"), "0.0.12");
}

} // namespace
