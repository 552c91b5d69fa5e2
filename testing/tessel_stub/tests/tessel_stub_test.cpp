/*
 * Tests TesselFixture directly through answer() with a small shop document, then TesselStubServer
 * over real HTTP, then the stub executable as a child process. The fixture checks cover record
 * lookups, path and stack derivation, duplicate detection in file groups, refusals of unknown
 * input, malformed documents, and faults that close or reply and then run out. The server checks
 * cover session matching, recording of calls, login and password-reset decoding, the reply delay
 * and closing on a fault. The last test spawns the executable, reads the port it prints, queries
 * it and ends it with SIGTERM.
 */
#include "tessel_stub/tessel_fixture.h"
#include "tessel_stub/tessel_stub_server.h"

#include "ks_testing/temp_home.h"

#include "pkg_tessel_api/services/authentication_service.h"

#include "ks_platform/encoding.h"
#include "ks_platform/http_client.h"
#include "ks_platform/http_exception.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using ks::testing::TesselFixture;
using ks::testing::TesselStubServer;
using Json = TesselFixture::Json;
using namespace std::chrono_literals;

// Declared so that posix_spawn can pass this process's environment to the child.
extern char** environ;

namespace
{

// A shop of two folders with a duplicate name, a linked file and a hash.
Json smallShop()
{
    // Folder B is listed before its parent A, and A and C are the children of Shop. Both x.jpg
    // files lie under Shop, while the two y.jpg files split across the groups Shop and Other. The
    // password holds a slash and a space, and definition #22:0 belongs to another customer.
    return Json::parse(R"({
      "sessionId": "s-1",
      "users": [{"user": "anna", "password": "p/ss w", "sessionId": "s-1", "userId": "#5:1",
                 "customer": "#11:0", "customerName": "Korvel", "email": "anna@korvel.invalid"}],
      "customers": [{"@rid": "#11:0", "name": "Korvel"}],
      "definitions": [{"@rid": "#21:0", "name": "media_type", "inputType": "Text", "customer": "#11:0"},
                      {"@rid": "#21:7", "name": "shop_link", "inputType": "FileLink", "customer": "#11:0"},
                      {"@rid": "#22:0", "name": "other_link", "inputType": "FileLink", "customer": "#12:0"}],
      "folders": [{"@rid": "#31:0", "name": "Shop", "customer": "#11:0"},
                  {"@rid": "#31:2", "name": "B", "parent": "#31:1"},
                  {"@rid": "#31:1", "name": "A", "parent": "#31:0"},
                  {"@rid": "#31:3", "name": "C", "parent": "#31:0"}],
      "files": [{"@rid": "#41:0", "name": "x.jpg", "folder": "#31:2", "metadataDefinitions": ["#21:7"],
                 "values": {"shop_link": "#51:0"}},
                {"@rid": "#41:1", "name": "x.jpg", "folder": "#31:0", "pathFragment": "Shop/own.jpg"},
                {"@rid": "#41:2", "name": "y.jpg", "folder": "#31:3"},
                {"@rid": "#41:3", "name": "y.jpg", "folder": "#31:3", "fileGroup": "Other"}],
      "stacks": {"#51:0": ["Media", "x"]},
      "hashes": {"#51:0": "h0"}
    })");
}

// Checks that the answer is not a close and that its status is "ok", then returns "result", or an
// empty object when it is absent. A missing body parses as "{}", so the failure shows as a status
// mismatch.
Json result(const TesselFixture::Answer& answer)
{
    EXPECT_FALSE(answer.isClose());
    const Json reply = Json::parse(answer.body.value_or("{}"));
    EXPECT_EQ(reply.value("status", ""), "ok") << reply.dump();
    return reply.value("result", Json::object());
}

// Builds the form body the server decodes: data is "base64:" plus the base64 of the JSON dump, and
// each value is URI-component-encoded.
std::string formBody(const std::string& address, const Json& data)
{
    return "address=" + ks::encodeUriComponent(address)
        + "&data=" + ks::encodeUriComponent("base64:" + ks::base64Encode(data.dump()));
}

} // namespace

TEST(TesselFixture, AnswersEachOperationFromTheDocument)
{
    TesselFixture fixture(smallShop());
    const Json customer{{"customer", "#11:0"}};

    EXPECT_EQ(result(fixture.answer("ks.customer.persister.get.customer.by.name", {{"name", "Korvel"}})),
              Json::parse(R"({"@rid": "#11:0", "name": "Korvel"})"));
    // Name matching is case-sensitive, and no match gives an empty result rather than an error.
    EXPECT_EQ(result(fixture.answer("ks.customer.persister.get.customer.by.name", {{"name", "korvel"}})),
              Json::object());
    // #22:0 is also a FileLink but belongs to customer #12:0, so it is left out; for the same
    // reason the per-customer list has 2 entries.
    EXPECT_EQ(result(fixture.answer("ks.metadata.definition.persister.get.metadatadefinition.names.by.input.type",
                                    {{"customer", "#11:0"}, {"inputType", "FileLink"}})),
              Json::parse(R"({"objects": [{"id": "#21:7", "name": "shop_link"}]})"));
    EXPECT_EQ(
        result(fixture.answer("ks.metadata.definition.persister.get.metadatadefinitions", customer))["objects"].size(),
        2u);
    EXPECT_EQ(
        result(fixture.answer("ks.folder.persister.get.folder.by.name", {{"customer", "#11:0"}, {"name", "Shop"}})),
        Json::parse(R"({"@rid": "#31:0", "name": "Shop"})"));
    // Depth first, children in the document's order.
    const Json tree = result(fixture.answer("ks.folder.persister.get.folder.tree.ids",
                                            {{"customer", "#11:0"}, {"user", "#5:1"}, {"folder", "#31:0"}}));
    EXPECT_EQ(tree, Json::parse(R"({"ids": ["#31:0", "#31:1", "#31:2", "#31:3"]})"));
    Json group{
        {"customer", "#11:0"}, {"user", "#5:1"}, {"rootFolder", "#31:0"}, {"fileGroup", "Shop"}, {"ids", tree["ids"]}};
    // y.jpg is not reported because its second copy, #41:3, is in group Other.
    EXPECT_EQ(result(fixture.answer("ks.file.persister.get.duplicate.names.from.file.group", group)),
              Json::parse(R"({"names": ["x.jpg"]})"));
    group["name"] = "x.jpg";
    // The ids follow the listed folder order: #31:0 comes before #31:2, so #41:1 in Shop precedes
    // #41:0 in B.
    EXPECT_EQ(result(fixture.answer("ks.file.persister.get.duplicate.ids.by.file.name.from.file.group", group)),
              Json::parse(R"({"ids": ["#41:1", "#41:0"]})"));
    EXPECT_EQ(result(fixture.answer("ks.file.persister.get.file.ids.from.folder.id", {{"folder", "#31:3"}})),
              Json::parse(R"({"ids": ["#41:2", "#41:3"]})"));
    // The record leaves out "folder" and lifts the entries of "values" to the top level.
    EXPECT_EQ(result(fixture.answer("ks.file.persister.get.file.by.id", {{"file", "#41:0"}})),
              Json::parse(R"({"@rid": "#41:0", "name": "x.jpg", "metadataDefinitions": ["#21:7"],
                              "shop_link": "#51:0"})"));
    EXPECT_EQ(result(fixture.answer("ks.metadata.definition.persister.get.metadatadefinition.by.id",
                                    {{"metadataDefinition", "#21:7"}}))["name"],
              "shop_link");
    // With no pathFragment of its own, the path is built from the folder chain Shop, A, B plus the
    // file name. The next check shows that an own pathFragment is used instead.
    EXPECT_EQ(result(fixture.answer("ks.file.persister.get.physical.path.fragment.by.id", {{"file", "#41:0"}})),
              Json::parse(R"({"pathFragment": "Shop/A/B/x.jpg"})"));
    EXPECT_EQ(result(fixture.answer("ks.file.persister.get.physical.path.fragment.by.id", {{"file", "#41:1"}})),
              Json::parse(R"({"pathFragment": "Shop/own.jpg"})"));
    EXPECT_EQ(result(fixture.answer("ks.file.persister.get.file.stack", {{"file", "#41:0"}})),
              Json::parse(R"({"objects": [{"name": "Shop"}, {"name": "A"}, {"name": "B"}, {"name": "x.jpg"}]})"));
    // For an id listed under "stacks", the listed names are returned as the stack instead of a
    // folder chain.
    EXPECT_EQ(result(fixture.answer("ks.file.persister.get.file.stack", {{"file", "#51:0"}})),
              Json::parse(R"({"objects": [{"name": "Media"}, {"name": "x"}]})"));
    EXPECT_EQ(result(fixture.answer("ks.file.persister.get.file.hash.by.id", {{"file", "#51:0"}})),
              Json::parse(R"({"hash": "h0"})"));
    // A file with no entry under "hashes" gives an empty result, not an error.
    EXPECT_EQ(result(fixture.answer("ks.file.persister.get.file.hash.by.id", {{"file", "#41:0"}})), Json::object());
}

TEST(TesselFixture, DuplicateIdsFollowTheListedFoldersInTheirOrder)
{
    TesselFixture fixture(smallShop());
    const auto idsOf = [&](const std::string& name, const std::string& fileGroup, const Json& folders) {
        return result(fixture.answer("ks.file.persister.get.duplicate.ids.by.file.name.from.file.group",
                                     {{"fileGroup", fileGroup}, {"name", name}, {"ids", folders}}))["ids"];
    };
    // #31:2 is listed twice, and 7 and the unknown #31:9 add nothing. Because each listing counts
    // again, #41:0 appears twice.
    const Json listedTwice = Json::array({"#31:2", "#31:0", 7, "#31:9", "#31:2"});
    EXPECT_EQ(idsOf("x.jpg", "Shop", listedTwice), Json::array({"#41:0", "#41:1", "#41:0"}));
    EXPECT_EQ(idsOf("x.jpg", "Shop", Json::array({"#31:3"})), Json::array());
    EXPECT_EQ(idsOf("y.jpg", "Other", Json::array({"#31:0", "#31:3"})), Json::array({"#41:3"}));
    EXPECT_EQ(idsOf("z.jpg", "Shop", listedTwice), Json::array());
}

TEST(TesselFixture, RefusesUnknownRecordsAndAddresses)
{
    TesselFixture fixture(smallShop());
    // An unknown id, an empty id, an unknown definition and an unknown address are each answered
    // with status "error", never with a close.
    const std::pair<const char*, Json> cases[] = {
        {"ks.file.persister.get.file.by.id", {{"file", "#41:99"}}},
        {"ks.file.persister.get.physical.path.fragment.by.id", {{"file", ""}}},
        {"ks.metadata.definition.persister.get.metadatadefinition.by.id", {{"metadataDefinition", "#21:99"}}},
        {"ks.file.persister.get.everything", Json::object()},
    };
    for (const auto& [address, data] : cases) {
        const auto answer = fixture.answer(address, data);
        ASSERT_FALSE(answer.isClose());
        EXPECT_EQ(Json::parse(*answer.body)["status"], "error") << address;
    }
    // Malformed documents throw at construction: "files" as an object, a fault with only an
    // address, a stack given as a string, a non-boolean close and a negative times.
    EXPECT_THROW(TesselFixture(Json::parse(R"({"files": {}})")), std::runtime_error);
    EXPECT_THROW(TesselFixture(Json::parse(R"({"faults": [{"address": "a"}]})")), std::runtime_error);
    EXPECT_THROW(TesselFixture(Json::parse(R"({"stacks": {"#41:0": "Shop/x.jpg"}})")), std::runtime_error);
    EXPECT_THROW(TesselFixture(Json::parse(R"({"faults": [{"address": "a", "close": "yes"}]})")), std::runtime_error);
    EXPECT_THROW(TesselFixture(Json::parse(R"({"faults": [{"address": "a", "reply": "", "times": -1}]})")),
                 std::runtime_error);
}

TEST(TesselFixture, FaultsMatchTheirAddressAndKeysInOrderAndRunOut)
{
    Json document = smallShop();
    // Faults are tried in order. The first needs both keys in the data, the second is used up
    // after two uses, and the third has no "when" and replies with raw text.
    document["faults"] = Json::parse(R"([
      {"address": "ks.file.persister.get.file.by.id", "when": {"file": "#41:0", "_withFingerprint": false},
       "close": true},
      {"address": "ks.file.persister.get.file.by.id", "when": {"file": "#41:0"}, "times": 2,
       "reply": {"status": "error", "message": "busy"}},
      {"address": "ks.file.persister.get.file.hash.by.id", "reply": "<html>no json</html>"}
    ])");
    TesselFixture fixture(document);
    const Json plain{{"file", "#41:0"}};
    const Json phaseTwo{{"file", "#41:0"}, {"_withFingerprint", false}};

    // The first fault has no times and still closes twice.
    EXPECT_TRUE(fixture.answer("ks.file.persister.get.file.by.id", phaseTwo).isClose());
    EXPECT_TRUE(fixture.answer("ks.file.persister.get.file.by.id", phaseTwo).isClose());
    // Plain data lacks _withFingerprint, so it skips the first fault and uses the second one.
    EXPECT_EQ(*fixture.answer("ks.file.persister.get.file.by.id", plain).body, TesselFixture::refused("busy"));
    EXPECT_EQ(*fixture.answer("ks.file.persister.get.file.by.id", plain).body, TesselFixture::refused("busy"));
    // With the second fault used up, the document answers as usual.
    EXPECT_EQ(result(fixture.answer("ks.file.persister.get.file.by.id", plain))["@rid"], "#41:0");
    EXPECT_EQ(result(fixture.answer("ks.file.persister.get.file.by.id", {{"file", "#41:1"}}))["@rid"], "#41:1");
    // A reply given as a string is sent as it stands, not as JSON.
    EXPECT_EQ(*fixture.answer("ks.file.persister.get.file.hash.by.id", {{"file", "#51:0"}}).body,
              "<html>no json</html>");
}

TEST(TesselStubServer, AnswersTheRequestProtocolUnderItsSessionOnly)
{
    TesselStubServer server(std::make_shared<TesselFixture>(smallShop()));
    ks::HttpClient client;
    const std::vector<ks::HttpHeader> form{{"Content-Type", "application/x-www-form-urlencoded"}};
    const Json data{{"name", "Korvel"}};

    const auto answered
        = client.post(server.url() + "/rest/s-1", formBody("ks.customer.persister.get.customer.by.name", data), form);
    EXPECT_EQ(answered.status, 200);
    EXPECT_EQ(answered.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(Json::parse(answered.body)["result"]["@rid"], "#11:0");

    const auto otherSession
        = client.post(server.url() + "/rest/s-2", formBody("ks.customer.persister.get.customer.by.name", data), form);
    // A session other than the document's is refused with "Invalid session".
    EXPECT_EQ(Json::parse(otherSession.body), Json::parse(TesselFixture::refused("Invalid session")));
    // "{}" lacks the "base64:" prefix, so the fixture refuses it, and the recorded call, calls[2],
    // has null data.
    const auto notBase64 = client.post(server.url() + "/rest/s-1", "address=x&data=%7B%7D", form);
    EXPECT_EQ(Json::parse(notBase64.body)["status"], "error");
    // A GET to /rest/ falls through to the 404 and is not recorded, leaving 3 calls.
    EXPECT_EQ(client.get(server.url() + "/rest/s-1").status, 404);

    const auto calls = server.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].sessionId, "s-1");
    EXPECT_EQ(calls[0].address, "ks.customer.persister.get.customer.by.name");
    EXPECT_EQ(calls[0].data, data);
    EXPECT_TRUE(calls[2].data.is_null());

    // The session id is one percent-encoded path segment, whatever it holds.
    Json document = smallShop();
    // A slash, a space and a plus check that restSession decodes exactly one percent-encoded
    // segment.
    document["sessionId"] = "a/b c+d";
    TesselStubServer encoded(std::make_shared<TesselFixture>(document));
    const auto underEncodedSession = client.post(encoded.url() + "/rest/" + ks::encodePathSegment("a/b c+d"),
                                                 formBody("ks.customer.persister.get.customer.by.name", data), form);
    EXPECT_EQ(Json::parse(underEncodedSession.body)["result"]["@rid"], "#11:0");
    ASSERT_EQ(encoded.calls().size(), 1u);
    EXPECT_EQ(encoded.calls()[0].sessionId, "a/b c+d");
}

TEST(TesselStubServer, LogsInAndTellsItsApiVersion)
{
    TesselStubServer server(std::make_shared<TesselFixture>(smallShop()));
    ks::HttpClient client;
    // Encodes each segment as loginSegment expects: URI component, then base64, then path segment.
    const auto segment
        = [](const std::string& text) { return ks::encodePathSegment(ks::base64Encode(ks::encodeUriComponent(text))); };

    const auto login = client.get(server.url() + "/authentication/login/" + segment("anna") + "/" + segment("p/ss w"));
    EXPECT_EQ(Json::parse(login.body), Json::parse(R"({"status": "ok", "result": {"sessionId": "s-1",
        "customer": "#11:0", "customerName": "Korvel", "user": "#5:1"}})"));
    const auto wrong = client.get(server.url() + "/authentication/login/" + segment("anna") + "/" + segment("nope"));
    EXPECT_EQ(Json::parse(wrong.body)["status"], "error");
    // The document sets no version, so this is the fixture's own answer.
    EXPECT_EQ(client.get(server.url() + "/api/version").body, "3.0");
}

TEST(TesselStubServer, AnswersThePasswordResetOfAKnownUserAndAddress)
{
    TesselStubServer server(std::make_shared<TesselFixture>(smallShop()));
    const struct
    {
        const char* user;
        const char* email;
        const char* status;
    } cases[] = {
        {"anna", "anna@korvel.invalid", "ok"},
        {"anna", "other@korvel.invalid", "error"},
        {"bert", "anna@korvel.invalid", "error"},
    };
    for (const auto& c : cases) {
        // Uses the real authentication service to build the request, so the check covers its
        // encoding of user and e-mail. A refusal still arrives with HTTP status 200.
        const auto reply = ks::AuthenticationService::doResetPassword(server.url(), c.user, c.email, "nl_NL", {});
        EXPECT_EQ(reply.status, 200) << c.user << " " << c.email;
        EXPECT_EQ(Json::parse(reply.body).value("status", ""), c.status) << c.user << " " << c.email;
    }
}

TEST(TesselStubServer, DelaysEachReplyAndClosesOnAFault)
{
    Json document = smallShop();
    // The fault has no "when", so it closes on any hash request.
    document["faults"] = Json::parse(R"([{"address": "ks.file.persister.get.file.hash.by.id", "close": true}])");
    TesselStubServer server(std::make_shared<TesselFixture>(document), 30ms);
    ks::HttpClient client;
    const std::vector<ks::HttpHeader> form{{"Content-Type", "application/x-www-form-urlencoded"}};

    const auto start = std::chrono::steady_clock::now();
    client.post(server.url() + "/rest/s-1", formBody("ks.customer.persister.get.customer.by.name", {}), form);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
    try {
        // The closed connection has to surface as a transport HttpException, not as a reply.
        client.post(server.url() + "/rest/s-1", formBody("ks.file.persister.get.file.hash.by.id", {{"file", "x"}}),
                    form);
        ADD_FAILURE() << "a closed connection gave a reply";
    } catch (const ks::HttpException& error) {
        EXPECT_EQ(error.kind(), ks::HttpException::Kind::Transport);
    }
}

// The executable prints its port, serves the fixture and ends on SIGTERM.
TEST(TesselStubExecutable, PrintsItsPortAndServesUntilTerminated)
{
    ks::testing::TempDir dir;
    const std::string fixturePath = (dir.path() / "fixture.json").string();
    std::ofstream(fixturePath) << smallShop().dump();

    // A pipe to read the port the child prints on its standard output.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end and the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string executable = TESSEL_STUB_EXECUTABLE;
    std::vector<char*> argv{const_cast<char*>(executable.c_str()), const_cast<char*>("--delay-ms"),
                            const_cast<char*>("1"), const_cast<char*>(fixturePath.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that a read sees end of file once the child exits.
    close(out[1]);
    // A check that fails before the end must not leave the server running.
    struct Reaper
    {
        pid_t pid;
        // Kills and reaps the child if the test returns early. After a normal reap, pid is set to
        // 0 so that nothing is killed.
        ~Reaper()
        {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    } reaper{pid};

    std::string line;
    pollfd readable{out[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Reads until a newline arrives or 10 seconds pass, polling in 100 ms steps.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        if (poll(&readable, 1, 100) > 0) {
            char buffer[64];
            const ssize_t count = read(out[0], buffer, sizeof buffer);
            // End of file or a read error means the child has gone, so reading stops.
            if (count <= 0)
                break;
            line.append(buffer, static_cast<std::size_t>(count));
        }
    }
    close(out[0]);
    ASSERT_NE(line.find('\n'), std::string::npos) << "no port printed";
    // stoi reads the leading digits and stops at the newline.
    const int port = std::stoi(line);
    EXPECT_GT(port, 0);

    ks::HttpClient client;
    EXPECT_EQ(client.get("http://127.0.0.1:" + std::to_string(port) + "/api/version").body, "3.0");

    kill(pid, SIGTERM);
    int status = 0;
    pid_t reaped = 0;
    // Waits up to 100 times 50 ms, that is 5 seconds, for the child to exit.
    for (int i = 0; i < 100 && (reaped = waitpid(pid, &status, WNOHANG)) == 0; ++i)
        usleep(50'000);
    if (reaped != pid)
        FAIL() << "tessel_stub did not end on SIGTERM";
    reaper.pid = 0;
    // SIGTERM has to end the child normally with exit status 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
