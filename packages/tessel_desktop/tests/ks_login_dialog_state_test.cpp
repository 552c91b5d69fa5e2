/*
 * Exercises KSLoginDialogState on its own, with no dialog widgets. Each test sets the typed texts
 * through the setters and fires ON_Login or the restore handlers. It then waits until busy()
 * clears and checks four things: the request the stub server received, the notices passed to the
 * construction callback, what the application object recorded and what the event listener counted.
 * A Localizations scope over a plain QWidget lets stored notice getters be re-read after a locale
 * switch. Tests about the wait before a request swap in fake timers through setTimerFactory before
 * the first click.
 */
#include "tessel_desktop/base/dialogs/ks_login_dialog_state.h"
#include "tessel_desktop/l10n/tessel_text.h"
#include "tessel_desktop/tests/login_fixture.h"

#include "pkg_tessel_api/api/tessel_transport.h"

#include "ks_testing/log_capture.h"
#include "ks_testing/tls_front.h"
#include "ks_testing/uncaught_capture.h"
#include "ks_testing_qt/fake_timers.h"

#include "ks_platform_qt/localizations.h"

#include "ks_platform/http_client.h"
#include "ks_platform/http_exception.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QWidget>

#include <gtest/gtest.h>

using namespace ks;
using namespace ks::testing;
using namespace std::chrono_literals;

namespace
{

// Builds the expected login target from two segments that are already encoded, so the test data
// holds the encoded form directly and nothing here encodes.
QString loginPath(const char* user, const char* password)
{
    return QStringLiteral("/authentication/login/%1/%2").arg(QLatin1String(user), QLatin1String(password));
}

class LoginDialogStateTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        // The scope starts in en_US because every English notice compared below assumes it. Tests
        // that switch to Dutch read getters, not the recorded strings.
        scope = new Localizations(&view, QLocale(QStringLiteral("en_US")), {TesselText::delegate()});
        // The callback records the text as it read when the notice came and also keeps the getter.
        // A test can then switch the locale and call the getter again to see the same notice in
        // the new language.
        state = new KSLoginDialogState(&view, [this](KSTextGetter text) {
            notices.push_back(text());
            noticeGetters.push_back(std::move(text));
        });
    }

    // Clicks login and waits until the dialog is ready again.
    bool login()
    {
        // The login runs against the fixture's configuration model, which the success test later
        // inspects for the configuration that was loaded.
        state->ON_Login(model);
        return settle();
    }
    bool restore()
    {
        state->ON_RestorePasswordClick();
        return settle();
    }
    bool settle()
    {
        // Gives up after 5000 ms and returns false rather than asserting, so each caller can
        // ASSERT on the result and attach its own context.
        const bool done = QTest::qWaitFor([&] { return !state->busy(); }, 5000);
        QCoreApplication::processEvents(); // the event bus's delivery
        return done;
    }

    QWidget view;
    Localizations* scope = nullptr;
    // Tests that delete the state themselves set this to nullptr afterwards.
    KSLoginDialogState* state = nullptr;
    // The notice texts in the order they arrived, each in the locale that was active when it came.
    std::vector<QString> notices;
    // Kept in step with notices: the getter at index i produced the text at notices[i].
    std::vector<KSTextGetter> noticeGetters;
};

} // namespace

TEST_F(LoginDialogStateTest, LoginSendsUserAndPasswordAsBase64OfTheirUriComponentForm)
{
    struct Case
    {
        // A nullopt leaves the setter uncalled, so the first case checks the never-edited state.
        // There both segments are empty, which gives "/authentication/login//".
        std::optional<QString> user;
        std::optional<QString> password;
        QString path;
    };
    // The second and third cases need encoding: a space, an at sign, a non-ASCII letter and the
    // characters / ? + each become percent escapes before base64 is applied.
    const Case cases[] = {
        {std::nullopt, std::nullopt, QStringLiteral("/authentication/login//")},
        {QStringLiteral("Jan de Vries"), QStringLiteral("s3cr3t"), loginPath("SmFuJTIwZGUlMjBWcmllcw==", "czNjcjN0")},
        {QStringLiteral("jan@example.com"), QStringLiteral("pä ss/?+"),
         loginPath("amFuJTQwZXhhbXBsZS5jb20=", "cCVDMyVBNCUyMHNzJTJGJTNGJTJC")},
    };
    for (const Case& c : cases) {
        if (c.user)
            state->setUserName(*c.user);
        if (c.password)
            state->setPassword(*c.password);
        // Every case is refused, so no case reaches the application. The check after the loop
        // relies on that.
        server.enqueue(StubReply::json(R"({"status":"error"})"));
        const std::size_t before = server.requests().size();
        ASSERT_TRUE(login());
        // Exactly one new request per click: the login neither retried nor skipped the request for
        // empty input.
        ASSERT_EQ(server.requests().size(), before + 1);
        const auto request = server.requests().back();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(QString::fromStdString(request.target), c.path);
        EXPECT_EQ(request.body, "");
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(notices.back(), "Supply valid credentials...");
    }
    EXPECT_TRUE(application->logins.empty());
}

TEST_F(LoginDialogStateTest, SuccessAuthenticatesThenAnnouncesTheLoginThenLoadsTheCustomersConfiguration)
{
    QSignalSpy wiped(state, &KSLoginDialogState::passwordWiped);
    state->setUserName(QStringLiteral("jan"));
    state->setPassword(QStringLiteral("s3cr3t"));
    server.enqueue(StubReply::json(
        R"({"status":"ok","result":{"sessionId":"S-1","customer":"#12:3","customerName":"Korvel Shop","user":"#5:1"}})"));

    ASSERT_TRUE(login());

    ASSERT_EQ(application->logins.size(), 1u);
    const auto& call = application->logins.front();
    // The order is customer, customer name, session id, user id, then the typed user name, which
    // comes from the state rather than from the reply.
    EXPECT_EQ(call.arguments, (std::vector<std::string>{"#12:3", "Korvel Shop", "S-1", "#5:1", "jan"}));
    // Handed on first: no configuration load begun, no event delivered yet.
    EXPECT_EQ(call.configurationAtCall, "");
    EXPECT_EQ(call.eventsAtCall, 0);
    // The event arrives after the step that fired it, which had begun the load already.
    EXPECT_EQ(listener.loggedIn, 1);
    EXPECT_EQ(listener.loginsAtEvent, 1);
    // The configuration name is the customer name "Korvel Shop" lowered, with its space turned
    // into an underscore. The asset path at 131 uses the same name.
    EXPECT_EQ(listener.configurationAtEvent, "korvel_shop");
    // The configuration arrives asynchronously, so the test waits for the model to stop loading
    // before reading the asset path and content.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isLoading(); }, 5000));
    EXPECT_EQ(assets.paths(), std::vector<QString>{"assets/configuration/desktop/korvel_shop.json"});
    EXPECT_EQ(model->configuration().toString(), R"({"loaded":true})");

    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(state->busy());
    // On success the password is wiped, and the wipe is signalled exactly once, while the user
    // name stays for the next login.
    EXPECT_FALSE(state->hasPassword());
    EXPECT_EQ(wiped.count(), 1);
    EXPECT_EQ(state->userName(), "jan");
}

TEST_F(LoginDialogStateTest, AnEmptyResultLogsInWithEmptyValuesAndTheDefaultConfiguration)
{
    // A null customerName with every other field absent still counts as a good reply. Each
    // argument becomes an empty string and the configuration falls back to "default_config".
    server.enqueue(StubReply::json(R"({"status":"ok","result":{"customerName":null}})"));
    ASSERT_TRUE(login());
    ASSERT_EQ(application->logins.size(), 1u);
    EXPECT_EQ(application->logins.front().arguments, (std::vector<std::string>{"", "", "", "", ""}));
    EXPECT_EQ(listener.loggedIn, 1);
    EXPECT_EQ(model->configurationName(), "default_config");
    EXPECT_TRUE(notices.empty());
}

TEST_F(LoginDialogStateTest, ARefusedOrUnreadableReplyShowsTheNoticeAndCallsNothing)
{
    const QString refused = "Supply valid credentials...";
    const QString unreadable = "Back-end reply unreadable";
    // Refusals are a status other than "ok", including HTTP 401, a missing status or a non-string
    // status. Unreadable replies are a non-JSON body (the HTTP status is appended to the notice),
    // a top-level array, a result that is missing or not an object, a non-string sessionId and
    // invalid UTF-8.
    const std::pair<StubReply, QString> cases[] = {
        {StubReply::json(R"({"status":"error","result":{"sessionId":"S"}})"), refused},
        {StubReply::json(R"({"status":"error"})", 401), refused},
        {StubReply::json(R"({"result":{"sessionId":"S"}})"), refused},
        {StubReply::json(R"({"status":true})"), refused},
        {StubReply::text("<html>Bad gateway</html>", "text/html", 502), unreadable + ": HTTP 502 Bad Gateway"},
        {StubReply::json(R"(["ok"])"), unreadable},
        {StubReply::json(R"({"status":"ok"})"), unreadable},
        {StubReply::json(R"({"status":"ok","result":[]})"), unreadable},
        {StubReply::json(R"({"status":"ok","result":{"sessionId":5,"customer":"#1:1"}})"), unreadable},
        {StubReply::text("{\"status\":\"ok\"}\xff", "application/json; charset=utf-8"), unreadable},
    };
    state->setUserName(QStringLiteral("jan"));
    state->setPassword(QStringLiteral("s3cr3t"));
    for (const auto& [reply, notice] : cases) {
        server.enqueue(reply);
        const std::size_t before = server.requests().size();
        ASSERT_TRUE(login()) << reply.body;
        // Ready again: each click sent its own request.
        EXPECT_EQ(server.requests().size(), before + 1) << reply.body;
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(notices.back(), notice) << reply.body;
        // Cleared each round so that back() can only be this case's notice.
        notices.clear();
    }
    EXPECT_TRUE(application->logins.empty());
    EXPECT_EQ(listener.loggedIn, 0);
    EXPECT_EQ(model->configurationName(), "");
    EXPECT_TRUE(state->hasPassword()); // kept for the next attempt
}

// A good reply that the program then fails to hand on is the program's fault: it goes where faults
// of the program go, and the notice says that the login did not go through without blaming the
// back-end or the credentials.
TEST_F(LoginDialogStateTest, AFaultOfTheProgramAfterAGoodReplyIsReportedAsSuchNotAsAnUnreadableReply)
{
    // Collects faults that are reported as uncaught, so the test can check that the fault went
    // there and not into the notice.
    UncaughtCapture uncaught;
    // With failure set, handing on the login fails with this text, as the first expectation shows.
    application->failure = "the user model cannot be filled";
    state->setPassword(QStringLiteral("s3cr3t"));
    server.enqueue(StubReply::json(R"({"status":"ok","result":{"sessionId":"S-1","customerName":"Korvel"}})"));
    ASSERT_TRUE(login());
    EXPECT_EQ(uncaught.messages(), std::vector<std::string>{"the user model cannot be filled"});
    EXPECT_EQ(notices, std::vector<QString>{"Login not completed: error in the program"});
    EXPECT_EQ(listener.loggedIn, 0);
    EXPECT_TRUE(state->hasPassword()) << "kept for another try";

    // The same for a restore whose announcement fails.
    state->ON_PasswordForgottenClick();
    // With the bus unregistered, announcing the successful restore cannot find it. The bus is
    // registered again straight after the restore so the rest of the test and the teardown have
    // it.
    ServiceLocator::instance().unregister<LocalEventBus>();
    server.enqueue(StubReply::json(R"({"status":"ok"})"));
    ASSERT_TRUE(restore());
    ServiceLocator::instance().registerSingleton<LocalEventBus>(bus);
    ASSERT_EQ(uncaught.messages().size(), 2u);
    // The second fault names the missing LocalEventBus; the first is the application's failure
    // from the login above.
    EXPECT_NE(uncaught.messages()[1].find("LocalEventBus"), std::string::npos) << uncaught.messages()[1];
    EXPECT_EQ(notices,
              (std::vector<QString>{"Login not completed: error in the program",
                                    "Restore not completed: error in the program"}));
    // A failed restore does not fall back to the login view.
    EXPECT_TRUE(state->passwordForgotten()) << "the restore view stays";
}

// Only a back-end that answered and refused asks for other credentials; every other failure says
// that the back-end was not reached, and why.
TEST_F(LoginDialogStateTest, EachLoginNoticeSaysWhyInTheUsersLanguage)
{
    // Declared outside the loop so an arrange action can create it and the check at 288 can tell
    // whether this case went through TLS.
    std::unique_ptr<TlsTestFront> front;
    // Returns an arrange action that takes the certificate kind by value. The action puts a TLS
    // front before the stub server's port and points the rest option at the front instead of the
    // server.
    const auto behindTls = [&](TlsCertificate certificate) {
        return [&, certificate] {
            front = std::make_unique<TlsTestFront>(server.port(), certificate);
            front->trustForEveryClient();
            configuration->setOptions({{"rest", front->url()}});
        };
    };
    // What the HTTP client throws for a name that does not resolve; a real look-up would depend on
    // the machine's name service.
    const auto hostNotFound = [] {
        // Replaces the transport with one that throws the host-not-found exception at once, so no
        // real name look-up takes place.
        TesselTransport::replace([](const HttpRequest&, StopToken) -> HttpResponse {
            throw HttpException(HttpException::Kind::Transport, "Host not found (host tessel.invalid, port 443).",
                                "tessel.invalid", 443, 0, HttpException::Reason::HostNotFound);
        });
    };
    const auto slowReply = [&] {
        HttpOptions options{2000ms, 300ms, true};
        HttpOptions::setDefaults(options);
        // The reply is held for 3 s while the shortened client defaults make the client give up
        // first, which gives the time-out notice.
        server.enqueue(StubReply{200, {}, R"({"status":"error"})", 3s, false});
    };
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        QString english;
        QString dutch;
    };
    const Case cases[] = {
        {"refused", [&] { refuseConnections(); }, "Connection refused (server is down?)",
         "Verbinding  geweigerd (server onbereikbaar?)"},
        {"unknown host", hostNotFound, "Back-end not reachable: host not found",
         "Back-end onbereikbaar: host niet gevonden"},
        {"time-out", slowReply, "Back-end not reachable: no answer in time",
         "Back-end onbereikbaar: geen antwoord op tijd"},
        {"closed before the reply", [&] { server.enqueue(StubReply::close()); },
         "Back-end not reachable: connection broken", "Back-end onbereikbaar: verbinding verbroken"},
        {"no address",
         [&] {
             // A value that cannot be parsed as an address gives the "no connection" notice rather
             // than a refusal.
             configuration->setOptions({{"rest", "not a uri"}});
         },
         "Back-end not reachable: no connection", "Back-end onbereikbaar: geen verbinding"},
        {"untrusted certificate", behindTls(TlsCertificate::UnknownAuthority),
         "Back-end not reachable: certificate not trusted", "Back-end onbereikbaar: certificaat niet vertrouwd"},
        {"certificate for another host", behindTls(TlsCertificate::OtherHost),
         "Back-end not reachable: certificate for another host",
         "Back-end onbereikbaar: certificaat voor een andere host"},
        {"expired certificate", behindTls(TlsCertificate::Expired), "Back-end not reachable: certificate expired",
         "Back-end onbereikbaar: certificaat verlopen"},
        {"the back-end's refusal", [&] { server.enqueue(StubReply::json(R"({"status":"error"})")); },
         "Supply valid credentials...", "Voer valide inlog gegevens in..."},
        {"an unreadable reply", [&] { server.enqueue(StubReply::text("<h1>Error</h1>", "text/html", 500)); },
         "Back-end reply unreadable: HTTP 500 Internal Server Error",
         "Antwoord van back-end onleesbaar: HTTP 500 Internal Server Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset every round because the TLS and address cases overwrite the rest option.
        configuration->setOptions({{"rest", server.url()}});
        c.arrange();
        const std::size_t requestsBefore = server.requests().size();
        const std::size_t connectionsBefore = server.connectionCount();
        notices.clear();
        noticeGetters.clear();
        ASSERT_TRUE(login());
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], c.english);
        // The Dutch text is read through the stored getter. Then the locale goes back to en_US so
        // the next case can compare English.
        scope->setLocale(QLocale(QStringLiteral("nl_NL")));
        EXPECT_EQ(noticeGetters[0](), c.dutch);
        scope->setLocale(QLocale(QStringLiteral("en_US")));
        // In the TLS cases the handshake fails before any HTTP request, so the server sees neither
        // a request nor a new connection.
        if (front) {
            EXPECT_EQ(server.requests().size(), requestsBefore);
            EXPECT_EQ(server.connectionCount(), connectionsBefore) << "nothing reached the back-end";
        }
        // Undoes each per-case override (front, transport, HTTP defaults) so none of them leaks
        // into the next case.
        front.reset();
        TesselTransport::replace({});
        HttpOptions::setDefaults(std::nullopt);
    }
    EXPECT_TRUE(application->logins.empty());
    EXPECT_EQ(listener.loggedIn, 0);
    EXPECT_EQ(model->configurationName(), "");
}

TEST_F(LoginDialogStateTest, BusyFromTheClickUntilTheReplyAndOneRequestAtATime)
{
    // The product's wait between the click and the request, on a clock of the test's own.
    KSLoginDialogState::setRequestDelay(1s);
    // Replaces the state's real timers so the test decides when the one-second wait has passed.
    FakeTimers timers;
    state->setTimerFactory(timers.factory());
    QSignalSpy changed(state, &KSLoginDialogState::changed);
    HeldReply reply(server, StubReply::json(R"({"status":"error"})"));

    state->ON_Login(model);
    EXPECT_TRUE(state->busy());
    // The click changes the state exactly once, when busy begins.
    EXPECT_EQ(changed.count(), 1);
    state->ON_Login(model); // Enter again while busy
    state->ON_RestorePasswordClick();
    // The second login and the restore click while busy start nothing: there is still only the one
    // pending timer.
    EXPECT_EQ(timers.pending(), 1);

    // The first advance stops 1 ms short of the 1 s delay. The request must still be absent then
    // and go out once the last millisecond passes.
    timers.advance(999ms);
    EXPECT_TRUE(server.requests().empty()); // the request goes out only when the wait is over
    timers.advance(1ms);
    EXPECT_EQ(timers.pending(), 0);
    // The stub server holds the reply until release(), so busy can be observed while the request
    // is in flight.
    ASSERT_TRUE(reply.waitForRequest());
    EXPECT_TRUE(state->busy()); // the reply is still on its way
    reply.release();
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(notices.size(), 1u);

    // Busy again at the next click, and nothing goes out if the dialog goes during the wait.
    state->ON_Login(model);
    EXPECT_TRUE(state->busy());
    // Deleting the state during the wait cancels its timer, so no request can follow.
    delete state;
    state = nullptr;
    EXPECT_EQ(timers.pending(), 0);
}

TEST_F(LoginDialogStateTest, RestoreSendsUserEmailAndLocaleAndReturnsToTheLoginView)
{
    // The user's locale becomes the last segment of the reset target at 357.
    localeModel->setLocale(QStringLiteral("nl_NL"));
    state->setUserName(QStringLiteral("Jan de Vries"));
    state->setPassword(QStringLiteral("s3cr3t"));
    state->ON_PasswordForgottenClick();
    EXPECT_TRUE(state->passwordForgotten());
    state->setEmail(QStringLiteral("jan@example.com"));

    // "nok" is a refusal: the restore notice shows, the view and the e-mail address stay, and no
    // info event is sent.
    server.enqueue(StubReply::json(R"({"status":"nok"})"));
    ASSERT_TRUE(restore());
    EXPECT_EQ(notices, std::vector<QString>{"Supply valid restore credentials..."});
    EXPECT_TRUE(state->passwordForgotten());
    EXPECT_EQ(state->email(), "jan@example.com");
    EXPECT_EQ(listener.infos, 0);

    // An "ok" reply sends one info event, returns to the login view and empties the address. The
    // user name and password are kept, and no login takes place.
    server.enqueue(StubReply::json(R"({"status":"ok"})"));
    ASSERT_TRUE(restore());
    ASSERT_EQ(server.requests().size(), 2u);
    const auto request = server.requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/authentication/reset/SmFuJTIwZGUlMjBWcmllcw==/amFuJTQwZXhhbXBsZS5jb20=/nl_NL");
    EXPECT_EQ(request.body, "");
    EXPECT_EQ(listener.infos, 1);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_FALSE(state->passwordForgotten());
    EXPECT_EQ(state->email(), "");
    EXPECT_EQ(state->userName(), "Jan de Vries");
    EXPECT_TRUE(state->hasPassword());
    EXPECT_TRUE(application->logins.empty());
    EXPECT_EQ(listener.loggedIn, 0);
}

TEST_F(LoginDialogStateTest, RestoreFailuresKeepTheRestoreView)
{
    localeModel->setLocale(QStringLiteral("en_US"));
    state->ON_PasswordForgottenClick();
    server.enqueue(StubReply::json(R"({"status":"error"})"));
    ASSERT_TRUE(restore());
    EXPECT_EQ(server.requests().back().target, "/authentication/reset///en_US"); // never edited: empty
    server.enqueue(StubReply::text("<html/>", "text/html", 500));
    ASSERT_TRUE(restore());

    // From here the rest option points at an address that refuses connections, until the TLS block
    // overrides it.
    refuseConnections();
    ASSERT_TRUE(restore());
    {
        const TlsTestFront front(server.port()); // its authority is not in the system's store
        configuration->setOptions({{"rest", front.url()}});
        ASSERT_TRUE(restore());
    }
    EXPECT_EQ(notices,
              (std::vector<QString>{
                  "Supply valid restore credentials...", "Back-end reply unreadable: HTTP 500 Internal Server Error",
                  "Connection refused (server is down?)", "Back-end not reachable: certificate not trusted"}));
    EXPECT_TRUE(state->passwordForgotten());
    EXPECT_EQ(listener.infos, 0);
}

TEST_F(LoginDialogStateTest, RestoreNeedsAUserNameAndAValidAddress)
{
    // A blank or whitespace-only user name fails, and so does an e-mail address that is empty,
    // whitespace-only, has nothing after the at sign, contains a space or has a domain without a
    // dot.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"jan", "jan@example.com", true},
        {"", "jan@example.com", false},
        {"   ", "jan@example.com", false},
        {"jan", "", false},
        {"jan", "   ", false},
        {"jan", "jan@", false},
        {"jan", "jan example.com", false},
        {"jan", "jan@localhost", false},
    };
    EXPECT_FALSE(state->canRestore()); // never edited
    for (const auto& [user, email, expected] : cases) {
        state->setUserName(QString::fromUtf8(user));
        state->setEmail(QString::fromUtf8(email));
        EXPECT_EQ(state->canRestore(), expected) << '"' << user << "\" \"" << email << '"';
    }
}

TEST_F(LoginDialogStateTest, SwitchingViewsKeepsTheTypedTextsAndCancelEmptiesTheAddress)
{
    QSignalSpy changed(state, &KSLoginDialogState::changed);
    state->setUserName(QStringLiteral("jan"));
    state->setPassword(QStringLiteral("s3cr3t"));
    // The count rises to 4 as follows: the user name gives 1, the password 0, the switch to the
    // restore view 1, the e-mail 1 and the cancel 1.
    EXPECT_EQ(changed.count(), 1); // the password needs no refresh
    state->ON_PasswordForgottenClick();
    EXPECT_TRUE(state->passwordForgotten());
    state->setEmail(QStringLiteral("jan@example.com"));
    EXPECT_EQ(state->userName(), "jan");

    state->ON_RestorePasswordCancelClick();
    EXPECT_FALSE(state->passwordForgotten());
    EXPECT_FALSE(state->busy());
    EXPECT_EQ(state->email(), "");
    EXPECT_EQ(state->userName(), "jan");
    EXPECT_TRUE(state->hasPassword());
    EXPECT_EQ(changed.count(), 4);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(LoginDialogStateTest, NoticesFollowTheLanguage)
{
    server.enqueue(StubReply::json(R"({"status":"error"})"));
    ASSERT_TRUE(login());
    ASSERT_EQ(noticeGetters.size(), 1u);
    scope->setLocale(QLocale(QStringLiteral("nl_NL")));
    EXPECT_EQ(noticeGetters[0](), "Voer valide inlog gegevens in...");

    // A refused connection is reported in the current locale, Dutch here, for a login and for a
    // restore alike.
    refuseConnections();
    ASSERT_TRUE(login());
    EXPECT_EQ(notices.back(), "Verbinding  geweigerd (server onbereikbaar?)");
    state->ON_PasswordForgottenClick();
    ASSERT_TRUE(restore());
    EXPECT_EQ(notices.back(), "Verbinding  geweigerd (server onbereikbaar?)");
    // Back to the stub server so the last restore gets a refusal from the back-end itself.
    configuration->setOptions({{"rest", server.url()}});
    server.enqueue(StubReply::json(R"({"status":"error"})"));
    ASSERT_TRUE(restore());
    EXPECT_EQ(notices.back(), "Voer valide herstel gegevens in...");

    // A notice still shown after the dialog went keeps its last text.
    auto getter = noticeGetters[0];
    delete state;
    state = nullptr;
    EXPECT_EQ(getter(), "Voer valide inlog gegevens in...");
}

TEST_F(LoginDialogStateTest, ThePasswordIsNeverLogged)
{
    LogCapture logs;
    const QString password = QStringLiteral("Pa55-w0rd!");
    // The expected encoded segment, used both to confirm that the request carried the password and
    // to search the logs for it.
    const std::string encoded = "UGE1NS13MHJkIQ=="; // base64 of its URI-component form
    state->setUserName(QStringLiteral("jan"));
    state->setPassword(password);
    // Three attempts along different reply paths. Exactly one of them reaches the application, and
    // the session id "S-1" appears in the replies so the logs can be searched for it.
    server.enqueue(StubReply::json(R"({"status":"ok","result":{"sessionId":"S-1","customerName":[]}})"));
    server.enqueue(StubReply::json(R"({"status":"error"})"));
    server.enqueue(StubReply::json(R"({"status":"ok","result":{"sessionId":"S-1"}})"));
    ASSERT_TRUE(login());
    ASSERT_TRUE(login());
    ASSERT_TRUE(login());
    ASSERT_EQ(application->logins.size(), 1u);
    ASSERT_EQ(server.requests().size(), 3u);
    // Confirms the encoded password really went out, so its absence from the logs below means
    // something.
    EXPECT_NE(server.requests()[0].target.find(encoded), std::string::npos);

    // At least one record comes from the dialog's own category, so the scan below has something to
    // check.
    ASSERT_FALSE(logs.recordsOf("KSLoginDialog").empty());
    for (const LogRecord& record : logs.records()) {
        EXPECT_EQ(record.message.find(password.toStdString()), std::string::npos) << record.message;
        EXPECT_EQ(record.message.find(encoded), std::string::npos) << record.message;
        EXPECT_EQ(record.message.find("S-1"), std::string::npos) << record.message;
        EXPECT_EQ(record.errorText.find(password.toStdString()), std::string::npos) << record.errorText;
    }
}

TEST_F(LoginDialogStateTest, ADialogClosedDuringTheRequestDropsTheReply)
{
    // No wait before the request, so it goes out at once and the test can delete the state while
    // the reply is still held.
    KSLoginDialogState::setRequestDelay(0ms);
    // The reply is held for 3 s. The 1500 ms pool wait at 496 can only succeed if deleting the
    // state stopped the request.
    server.enqueue(StubReply{200, {}, R"({"status":"ok","result":{}})", 3s, false});
    state->ON_Login(model);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().empty(); }, 5000));
    delete state;
    state = nullptr;
    // The request is stopped, not waited for: the pool thread is free long before the reply.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(1500));
    // A short grace period in which a late reply could still arrive. It must produce neither a
    // login nor a notice.
    QTest::qWait(50);
    EXPECT_TRUE(application->logins.empty());
    EXPECT_TRUE(notices.empty());
}
