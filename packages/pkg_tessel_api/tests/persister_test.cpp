/*
 * Tests the Tessel persister calls end to end, against the fixture's stub server or against a
 * replaced TesselTransport. Each call is a POST to "<restUrl>/rest/<session id>" with the form
 * fields address and data. The data field is "base64:" followed by the base64 of the parameters'
 * JSON. The tests check this wire form, the order of the keys, each operation's address, and how
 * the reply decides between a result, ErrorResultException and UnreadableReplyException. They also
 * cover charset decoding, transport failures, stopping, and how the session id is encoded as a
 * path segment. Further tests cover the typed result getters, ErrorResult and its exception, and
 * the per-thread Tessel object.
 */
#include "tessel_fixture.h"

#include "pkg_tessel_api/api/error_result_exception.h"
#include "pkg_tessel_api/api/tessel.h"
#include "pkg_tessel_api/api/tessel_transport.h"
#include "pkg_tessel_api/api/unreadable_reply_exception.h"

#include "pkg_core/exceptions/type_error.h"

#include "ks_platform/encoding.h"
#include "ks_platform/format_exception.h"
#include "ks_platform/http_exception.h"

#include <functional>
#include <thread>

using namespace ks;
using ks::testing::StubHttpServer;
using ks::testing::StubReply;
using tessel_test::TesselTest;
using namespace std::chrono_literals;

namespace
{

// The calling thread's Tessel; the last test shows that each thread gets an object of its own.
Tessel& tessel()
{
    return *Tessel::singleton();
}

// One GetCustomerByName call, the probe that most tests use to drive a single request.
CustomerPersisterGetCustomerByNameResult customerByName(const std::string& name = "Korvel", ks::StopToken stop = {})
{
    CustomerPersisterGetCustomerByNameParameters parameters;
    parameters.setName(name);
    return tessel().CustomerPersister().GetCustomerByName(parameters, std::move(stop));
}

// The JSON text of the "data" field of a recorded request.
std::string sentData(const ks::testing::StubRequest& request)
{
    // Only a data field with the "base64:" prefix is decoded; the two placeholders tell a missing
    // field apart from one that is not valid base64.
    for (const auto& [name, value] : request.formFields()) {
        if (name == "data" && value.starts_with("base64:"))
            return base64Decode(value.substr(7)).value_or("<not base64>");
    }
    return "<no data>";
}

// The value of the first form field, which is the address because it is always sent first.
std::string sentAddress(const ks::testing::StubRequest& request)
{
    const auto fields = request.formFields();
    return fields.empty() ? "<none>" : fields.front().second;
}

} // namespace

TEST_F(TesselTest, PostsTheOperationAsFormFieldsToTheSessionsRestAddress)
{
    // One reply queued for the one call this test makes.
    server.enqueue(StubReply::json(R"({"status":"ok","result":{"@rid":"#7:1"}})"));
    FolderPersisterGetFolderByNameParameters parameters;
    parameters.setCustomer("#12:3");
    parameters.setName("Shop?\xC3\xA9>");
    // Without this true argument, the same call fails with the socket-transport error checked
    // later in this file.
    const auto result = tessel().FolderPersister().GetFolderByName(parameters, true);
    EXPECT_EQ(result.json().toString(), R"({"@rid":"#7:1"})");

    // {"customer":"#12:3","name":"Shop?é>"} in base64 holds "/", "+" and "=", all percent-encoded.
    const std::string body = "address=ks.folder.persister.get.folder.by.name"
                             "&data=base64%3AeyJjdXN0b21lciI6IiMxMjozIiwibmFtZSI6IlNob3A%2Fw6k%2BIn0%3D";
    ASSERT_EQ(server.requests().size(), 1u);
    const auto request = server.requests()[0];
    // The whole request is compared byte for byte: the fixture's session id forms the path, the
    // body is form-encoded, and Content-Length equals the body's size.
    EXPECT_EQ(request.raw,
              "POST /rest/s3ss10n-ID_1 HTTP/1.1\r\n"
              "Host: 127.0.0.1:"
                  + std::to_string(server.port())
                  + "\r\n"
                    "Accept: */*\r\n"
                    "Content-Type: application/x-www-form-urlencoded; charset=utf-8\r\n"
                    "Content-Length: "
                  + std::to_string(body.size())
                  + "\r\n"
                    "\r\n"
                  + body);
    // Decoding the data field gives back the parameters' JSON, with the two-byte letter intact.
    EXPECT_EQ(sentData(request), "{\"customer\":\"#12:3\",\"name\":\"Shop?\xC3\xA9>\"}");
}

TEST_F(TesselTest, ParametersKeepTheOrderInWhichTheirKeysWereFirstSet)
{
    server.setHandler([](const auto&) { return StubReply::json(R"({"status":"ok","result":{}})"); });
    FilePersisterGetDuplicateIdsByFileNameFromFileGroupParameters parameters;
    parameters.setName("a.pdf");
    parameters.setCustomer("#1:1");
    parameters.setIds({"#2:1", "#2:2"});
    parameters.setUser("#3:1");
    // Setting name again keeps its first position in the JSON but takes the new value.
    parameters.setName("b.pdf");
    parameters.setRootFolder("#4:1");
    parameters.setFileGroup("Shop");
    tessel().FilePersister().GetDuplicateIdsByFileNameFromFileGroup(parameters);

    FilePersisterGetFileByIdParameters file;
    file.setFile("#5:1");
    file.setWithFingerprint(false);
    tessel().FilePersister().GetFileById(file);

    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(
        sentData(server.requests()[0]),
        R"({"name":"b.pdf","customer":"#1:1","ids":["#2:1","#2:2"],"user":"#3:1","rootFolder":"#4:1","fileGroup":"Shop"})");
    // A false boolean is sent as a JSON false, under the key "_withFingerprint".
    EXPECT_EQ(sentData(server.requests()[1]), R"({"file":"#5:1","_withFingerprint":false})");
}

TEST_F(TesselTest, EveryOperationPostsItsOwnAddress)
{
    server.setHandler([](const auto&) { return StubReply::json(R"({"status":"ok","result":{}})"); });
    // Each operation is called with default parameters, next to the address it must post.
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"ks.file.persister.get.file.stack", [] { tessel().FilePersister().GetFileStack({}); }},
        {"ks.file.persister.get.duplicate.names.from.file.group",
         [] { tessel().FilePersister().GetDuplicateFileNamesFromFileGroup({}); }},
        {"ks.file.persister.get.file.ids.from.folder.id", [] { tessel().FilePersister().GetFileIdsFromFolderId({}); }},
        {"ks.file.persister.get.file.by.id", [] { tessel().FilePersister().GetFileById({}); }},
        {"ks.file.persister.get.physical.path.fragment.by.id",
         [] { tessel().FilePersister().GetPhysicalPathFragmentById({}); }},
        {"ks.file.persister.get.duplicate.ids.by.file.name.from.file.group",
         [] { tessel().FilePersister().GetDuplicateIdsByFileNameFromFileGroup({}); }},
        {"ks.file.persister.get.file.hash.by.id", [] { tessel().FilePersister().GetFileHashById({}); }},
        {"ks.folder.persister.get.folder.tree.ids", [] { tessel().FolderPersister().GetFolderTreeIds({}); }},
        {"ks.folder.persister.get.folder.by.name", [] { tessel().FolderPersister().GetFolderByName({}, true); }},
        {"ks.metadata.definition.persister.get.metadatadefinitions",
         [] { tessel().MetadataDefinitionPersister().GetMetadataDefinitions({}); }},
        {"ks.metadata.definition.persister.get.metadatadefinition.names.by.input.type",
         [] { tessel().MetadataDefinitionPersister().GetMetadataDefinitionNamesByInputType({}); }},
        {"ks.metadata.definition.persister.get.metadatadefinition.by.id",
         [] { tessel().MetadataDefinitionPersister().GetMetadataDefinitionById({}); }},
        {"ks.customer.persister.get.customer.by.name", [] { tessel().CustomerPersister().GetCustomerByName({}); }},
    };
    for (const auto& [address, operation] : operations)
        operation();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), std::size(operations));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(sentAddress(requests[i]), operations[i].first);
        // The data field is the second form field, and default parameters serialize to an empty
        // object.
        EXPECT_EQ(requests[i].formFields().at(1).second, "base64:e30="); // {}
    }
}

// A reply that is no answer of the back-end (not a JSON object, or "ok" without a result) fails the
// call like a missing reply, never as a refusal, and says why without quoting the reply.
TEST_F(TesselTest, TheReplysStatusDecidesWhateverTheHttpStatus)
{
    // Completes returns a result, Refused throws ErrorResultException, and Unreadable throws
    // UnreadableReplyException.
    enum class Outcome
    {
        Completes,
        Refused,
        Unreadable
    };
    struct Case
    {
        const char* label;
        StubReply reply;
        Outcome outcome;
        std::string json; // of the result or of the ErrorResult; the reason of an unreadable reply
    };
    // An error status with no answer in it is named by status and host, never by its body.
    const std::string from = " from 127.0.0.1:" + std::to_string(server.port()) + ".";
    // Only the reply's "status" decides between a result and a refusal, whatever the HTTP code,
    // and only a lower-case text "ok" completes. Every body that is not a JSON object with an
    // object under "result" is unreadable, with its own reason.
    const Case cases[] = {
        {"ok with a result", StubReply::json(R"({"status":"ok","result":{"@rid":"#1:2","n":[1,{"a":2}]}})"),
         Outcome::Completes, R"({"@rid":"#1:2","n":[1,{"a":2}]})"},
        {"ok with an empty result", StubReply::json(R"({"status":"ok","result":{}})"), Outcome::Completes, "{}"},
        {"ok with HTTP 500", StubReply::json(R"({"status":"ok","result":{"x":1}})", 500), Outcome::Completes,
         R"({"x":1})"},
        {"error with HTTP 200", StubReply::json(R"({"status":"error","message":"no such customer"})"), Outcome::Refused,
         R"({"status":"error","message":"no such customer"})"},
        {"error with HTTP 500", StubReply::json(R"({"status":"error","code":17})", 500), Outcome::Refused,
         R"({"status":"error","code":17})"},
        {"status in capitals", StubReply::json(R"({"status":"OK","result":{}})"), Outcome::Refused,
         R"({"status":"OK","result":{}})"},
        {"status not a text", StubReply::json(R"({"status":1})"), Outcome::Refused, R"({"status":1})"},
        {"no status", StubReply::json(R"({"result":{}})"), Outcome::Refused, R"({"result":{}})"},
        {"empty JSON object", StubReply::json("{}"), Outcome::Refused, "{}"},
        {"HTML error page", StubReply::text("<html><body>Bad gateway</body></html>", "text/html", 502),
         Outcome::Unreadable, "HTTP 502 Bad Gateway" + from},
        {"error page that echoes the request",
         StubReply::text(std::string("<pre>POST /rest/") + kSessionId + "</pre>", "text/html", 500),
         Outcome::Unreadable, "HTTP 500 Internal Server Error" + from},
        {"empty body with HTTP 503", StubReply::text("", "text/plain", 503), Outcome::Unreadable,
         "HTTP 503 Service Unavailable" + from},
        {"HTML page with HTTP 200", StubReply::text("<html><body>Welcome</body></html>", "text/html"),
         Outcome::Unreadable, "it is no JSON."},
        {"half a reply", StubReply::json(R"({"status":"ok","result":{"@rid":"#7)"), Outcome::Unreadable,
         "it is no JSON."},
        {"ok reply, a NUL byte and garbage",
         StubReply::json(std::string(R"({"status":"ok","result":{}})") + '\0' + "garbage"), Outcome::Unreadable,
         "it is no JSON."},
        {"nested deeper than the limit",
         StubReply::json(R"({"status":"ok","result":{"n":)" + std::string(300, '[') + std::string(300, ']') + "}}"),
         Outcome::Unreadable, "it is nested too deep."},
        {"empty body", StubReply::text("", "application/json"), Outcome::Unreadable, "it is empty."},
        {"JSON list", StubReply::json(R"([{"status":"ok","result":{}}])"), Outcome::Unreadable,
         "it is not a JSON object."},
        {"ok without result", StubReply::json(R"({"status":"ok"})"), Outcome::Unreadable,
         "it holds no object under \"result\"."},
        {"ok with a list result", StubReply::json(R"({"status":"ok","result":[1]})"), Outcome::Unreadable,
         "it holds no object under \"result\"."},
        {"ok with a text result", StubReply::json(R"({"status":"ok","result":"x"})"), Outcome::Unreadable,
         "it holds no object under \"result\"."},
        {"body not valid in its charset",
         StubReply::text("{\"status\":\"ok\",\"result\":{\"n\":\"\xE9\"}}", "application/json; charset=utf-8"),
         Outcome::Unreadable, "The reply is not valid UTF-8 (byte 31)."},
    };
    // Each case queues one reply and makes one call; whichever branch runs must match the case's
    // outcome.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.enqueue(c.reply);
        try {
            const auto result = customerByName();
            EXPECT_EQ(c.outcome, Outcome::Completes);
            EXPECT_EQ(result.json().toString(), c.json);
        } catch (const ErrorResultException& e) {
            EXPECT_EQ(c.outcome, Outcome::Refused);
            EXPECT_EQ(e.errorResult().json().toString(), c.json);
            // The back-end's own message follows the fixed words where the reply has one.
            EXPECT_EQ(e.toString(),
                      std::string(c.label) == "error with HTTP 200" ? "Instance of 'ErrorResult': no such customer"
                                                                    : "Instance of 'ErrorResult'");
            EXPECT_EQ(e.message(), e.toString());
        } catch (const UnreadableReplyException& e) {
            EXPECT_EQ(c.outcome, Outcome::Unreadable);
            // The message names the operation's address and the reason, never the body of the
            // reply.
            EXPECT_EQ(e.message(),
                      std::string("The reply of ks.customer.persister.get.customer.by.name could not be read: ")
                          + c.json);
        }
    }
}

TEST_F(TesselTest, TheReplyIsDecodedByItsCharset)
{
    const std::string utf8 = "\xC3\xA9"; // é
    const std::string latin1 = "\xE9";
    const std::pair<StubReply, std::string> cases[] = {
        {StubReply::text(R"({"status":"ok","result":{"name":")" + utf8 + R"("}})", "application/json"), utf8},
        {StubReply::text(R"({"status":"ok","result":{"name":")" + utf8 + R"("}})", "application/json; charset=UTF-8"),
         utf8},
        {StubReply::text(R"({"status":"ok","result":{"name":")" + latin1 + R"("}})",
                         "application/json; charset=iso-8859-1"),
         utf8},
        // JSON without a charset is UTF-8, or Latin-1 when its bytes are not UTF-8.
        {StubReply::text(R"({"status":"ok","result":{"name":")" + latin1 + R"("}})", "application/json"), utf8},
        // Not JSON by its media type and no charset: Latin-1, so the two UTF-8 bytes are two letters.
        {StubReply::text(R"({"status":"ok","result":{"name":")" + utf8 + R"("}})", "text/plain"), "\xC3\x83\xC2\xA9"},
    };
    for (const auto& [reply, expected] : cases) {
        server.enqueue(reply);
        EXPECT_EQ(customerByName().json().getString("name"), expected) << reply.headers[0].second;
    }
}

TEST_F(TesselTest, TransportFailuresFailTheCallWithoutTheSessionId)
{
    // Checks the kind of failure, that the session id never appears in the message, and that the
    // host and port do.
    auto expectTransportError = [&](HttpException::Kind kind, const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "the call completed";
        } catch (const HttpException& e) {
            EXPECT_EQ(e.kind(), kind) << e.what();
            EXPECT_EQ(std::string(e.what()).find(kSessionId), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("host 127.0.0.1, port "), std::string::npos) << e.what();
        }
    };

    // The connection is closed without a reply: a transport failure.
    server.enqueue(StubReply::close());
    expectTransportError(HttpException::Kind::Transport, [] { customerByName(); });

    HttpClient& client = HttpClient::forThread();
    const HttpOptions before = client.options();
    // The second option drops to 300ms while the stub holds its reply for 5s, so the call must
    // time out well within 2s.
    client.setOptions({before.connectTimeout, 300ms, true});
    server.enqueue(StubReply{200, {}, "{}", 5s, false});
    const auto start = std::chrono::steady_clock::now();
    expectTransportError(HttpException::Kind::Timeout, [] { customerByName(); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    // Restores this thread's client options, so later calls on the thread use the earlier ones.
    client.setOptions(before);

    // No listener on this port, so the connection is refused.
    useRestUrl("http://127.0.0.1:" + std::to_string(StubHttpServer::unusedPort()));
    expectTransportError(HttpException::Kind::Transport, [] { customerByName(); });
}

TEST_F(TesselTest, AStopTokenAbortsTheCallPromptly)
{
    // The reply is held for 10s, so only the stop can end the call within 1s.
    server.enqueue(StubReply{200, {}, "{}", 10s, false});
    ks::StopSource stop;
    // Stops only once the server has the request, so the abort hits a call that is in flight.
    ks::StoppableThread stopper([&] {
        server.waitForRequests(1);
        stop.requestStop();
    });
    const auto start = std::chrono::steady_clock::now();
    try {
        customerByName("Korvel", stop.token());
        ADD_FAILURE() << "the call completed";
    } catch (const HttpException& e) {
        EXPECT_EQ(e.kind(), HttpException::Kind::Aborted);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST_F(TesselTest, TheSessionIdIsOnePathSegment)
{
    server.setHandler([](const auto&) { return StubReply::json(R"({"status":"ok","result":{}})"); });
    // The id is percent-encoded as a single segment: "/" becomes %2F, so "../admin" stays inside
    // one segment, and an empty id leaves "/rest/".
    const std::pair<const char*, const char*> cases[] = {
        {"", "/rest/"},
        {"abc-123_X.y~", "/rest/abc-123_X.y~"},
        {"a/b c?d#e%", "/rest/a%2Fb%20c%3Fd%23e%25"},
        {"../admin", "/rest/..%2Fadmin"},
    };
    for (const auto& [sessionId, target] : cases) {
        // Setting the id on the fixture's user model changes the path of the very next call.
        userModel->setSessionId(sessionId);
        customerByName();
        EXPECT_EQ(server.requests().back().target, target) << sessionId;
    }
}

TEST_F(TesselTest, NothingIsSentWithoutConfigurationOrSessionOrOverTheSocket)
{
    // Called without the REST flag, the operation targets the socket transport and fails before
    // any request is sent.
    EXPECT_THROW(tessel().FolderPersister().GetFolderByName({}), Exception);
    try {
        tessel().FolderPersister().GetFolderByName({});
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The socket transport is not available: the operation "
                  "ks.folder.persister.get.folder.by.name can only be sent over REST.");
    }
    // With no user model registered there is no session id, and the call fails before sending.
    ServiceLocator::instance().unregister<KSApiUserModel>();
    EXPECT_THROW(customerByName(), Exception);
    // The same holds with no configuration registered.
    ServiceLocator::instance().unregister<IConfiguration>();
    EXPECT_THROW(customerByName(), Exception);
    // None of these failures reached the server.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TesselTest, ATransportInPlaceOfHttpServesTheRequests)
{
    std::vector<HttpRequest> seen;
    // replace returns the transport it displaced, which is put back right after the call.
    const auto previous = TesselTransport::replace([&](const HttpRequest& request, ks::StopToken) {
        seen.push_back(request);
        return HttpResponse{200, {{"Content-Type", "application/json"}}, R"({"status":"ok","result":{"@rid":"#9:9"}})"};
    });
    const auto result = customerByName("Korvel");
    TesselTransport::replace(previous);

    EXPECT_EQ(result.json().getString("@rid"), "#9:9");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    // The request still carries the full REST URL with the session id, although no socket is
    // opened.
    EXPECT_EQ(seen[0].url, server.url() + "/rest/" + kSessionId);
    EXPECT_EQ(seen[0].body,
              "address=ks.customer.persister.get.customer.by.name&data=base64%3AeyJuYW1lIjoiS29ydmVsIn0%3D");
    // The stub server saw nothing, because the replaced transport answered.
    EXPECT_TRUE(server.requests().empty());
}

TEST(PersisterResult, ListGettersCopyTextGettersDefaultAndWrongKindsFail)
{
    FolderPersisterGetFolderTreeIdsResult tree;
    EXPECT_TRUE(tree.ids().empty());
    // ids() returns a copy, so pushing into it leaves the JSON as "{}".
    tree.ids().push_back("#1:1");
    EXPECT_EQ(tree.json().toString(), "{}");
    tree.json().set("ids", JsonObject::Json::array({"#1:1", "#1:2"}));
    auto ids = tree.ids();
    ids.push_back("#1:3");
    EXPECT_EQ(tree.ids(), (std::vector<std::string>{"#1:1", "#1:2"}));
    // A text where a list belongs fails with TypeError, and so does a list holding a non-text
    // element.
    tree.json().set("ids", "#1:1");
    EXPECT_THROW(tree.ids(), TypeError);
    tree.json().set("ids", JsonObject::Json::array({"#1:1", 2}));
    EXPECT_THROW(tree.ids(), TypeError);
    // A null reads as an empty list.
    tree.json().set("ids", nullptr);
    EXPECT_TRUE(tree.ids().empty());

    FilePersisterGetFileByIdResult file;
    // A missing text key reads as an empty text.
    EXPECT_EQ(file.recordId(), "");
    file.json() = JsonObject::fromJsonString(R"({"@rid":"#5:1","metadataDefinitions":["#6:1",7,null]})");
    EXPECT_EQ(file.recordId(), "#5:1");
    // metadataDefinitions returns every element, including a number and a null, without checking
    // their kinds.
    EXPECT_EQ(file.metadataDefinitions().size(), 3u);
    EXPECT_EQ(file.metadataDefinitions()[1], 7);

    MetadataDefinitionPersisterGetMetadataDefinitionsResult definitions;
    definitions.json() = JsonObject::fromJsonString(R"({"objects":[{"@rid":"#6:1","name":"media_kind"}]})");
    ASSERT_EQ(definitions.objects().size(), 1u);
    EXPECT_EQ(definitions.objects()[0].getString("name"), "media_kind");
    definitions.json() = JsonObject::fromJsonString(R"({"objects":[1]})");
    // objects() fails when an element is not an object.
    EXPECT_THROW(definitions.objects(), TypeError);

    FilePersisterGetFileHashByIdResult hash;
    EXPECT_EQ(hash.hash(), "");
    hash.json().set("hash", 12);
    // A number where a text belongs fails with TypeError instead of being converted.
    EXPECT_THROW(hash.hash(), TypeError);
}

TEST(ErrorResult, CopiesTheWholeReply)
{
    JsonObject reply = JsonObject::fromJsonString(R"({"status":"error","detail":{"a":[1]}})");
    const ErrorResult result = ErrorResult::fromJson(reply);
    // Changing the source after fromJson leaves the ErrorResult unchanged, because it holds its
    // own copy.
    reply.set("status", "changed");
    EXPECT_EQ(result.json().toString(), R"({"status":"error","detail":{"a":[1]}})");
    // No reply at all gives an empty object.
    EXPECT_EQ(ErrorResult::fromJson(std::nullopt).json().toString(), "{}");
    EXPECT_EQ(result.toString(), "Instance of 'ErrorResult'");
}

TEST(ErrorResultException, KeepsTheFixedWordsAndAddsTheBackEndsMessage)
{
    // Only a non-empty text under "message" is appended after ": "; an empty, numeric, object or
    // missing message leaves just the fixed words.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"status":"error","message":"Folder #31:3 not found"})",
         "Instance of 'ErrorResult': Folder #31:3 not found"},
        {R"({"status":"error","message":"line one\nline two"})", "Instance of 'ErrorResult': line one\nline two"},
        {R"({"status":"error"})", "Instance of 'ErrorResult'"},
        {R"({"status":"error","message":""})", "Instance of 'ErrorResult'"},
        {R"({"status":"error","message":17})", "Instance of 'ErrorResult'"},
        {R"({"status":"error","message":{"text":"x"}})", "Instance of 'ErrorResult'"},
        {"{}", "Instance of 'ErrorResult'"},
    };
    for (const auto& [reply, text] : cases) {
        const ErrorResultException e(ErrorResult::fromJson(JsonObject::fromJsonString(reply)));
        EXPECT_EQ(e.toString(), text) << reply;
        EXPECT_EQ(e.message(), text) << reply;
        // The ErrorResult's own text never includes the message.
        EXPECT_EQ(e.errorResult().toString(), "Instance of 'ErrorResult'");
    }
}

TEST(Tessel, EachThreadHasItsOwnApiObjectAndPersisters)
{
    const Tessel* mine = Tessel::singleton().get();
    const FilePersister* myFiles = &mine->FilePersister();
    const Tessel* other = nullptr;
    const FilePersister* otherFiles = nullptr;
    const FilePersister* filesThroughMyObject = nullptr;
    // The other thread fetches its own Tessel, and also reaches persisters through this thread's
    // object.
    std::thread([&] {
        other = Tessel::singleton().get();
        otherFiles = &other->FilePersister();
        filesThroughMyObject = &mine->FilePersister();
    }).join();
    // Repeated calls on one thread give the same object and the same persisters.
    EXPECT_EQ(mine, Tessel::singleton().get());
    EXPECT_EQ(myFiles, &Tessel::singleton()->FilePersister());
    EXPECT_NE(mine, other);
    EXPECT_NE(myFiles, otherFiles);
    // The object a thread was handed gives that thread's persisters.
    EXPECT_EQ(filesThroughMyObject, otherFiles);
}
