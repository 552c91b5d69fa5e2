// The session id never leaves the process in a log record or a mail: a user logs in through the
// login dialog, the back-end answers the report's first request with an error page that echoes the
// request path, and what the process logged and mailed meanwhile holds the id nowhere.

#include "report_test_support.h"

#include "korvel_shop_duplicates_report/application/my_application_impl.h"

#include "pkg_simple_runner/services/crash_mailer.h"
#include "pkg_simple_runner/services/feedback_mail.h"
#include "pkg_simple_runner/vo/feedback_data.h"
#include "pkg_tessel_api/api/tessel.h"
#include "pkg_tessel_api/io/vertx_event_bus_stomp.h"
#include "tessel_desktop/base/dialogs/ks_login_dialog_state.h"
#include "tessel_desktop/core/configuration.h"
#include "tessel_desktop/core/io/local_event_bus.h"
#include "tessel_desktop/core/models/ks_desktop_configuration_model.h"
#include "tessel_desktop/core/models/ks_user_model.h"
#include "tessel_desktop/l10n/tessel_text.h"

#include "pkg_core/vo/ks_build_version.h"
#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_locale/models/ks_locale_model.h"
#include "pkg_state_management/ks_provider.h"
#include "pkg_themes/models/ks_theme_model.h"

#include "ks_platform/exception.h"
#include "ks_platform/service_locator.h"
#include "ks_platform_qt/localizations.h"
#include "ks_testing/log_capture.h"
#include "ks_testing/smtp_test_peer.h"
#include "ks_testing/stub_http_server.h"

#include <gtest/gtest.h>

#include <QStackedWidget>
#include <QTest>

#include <sstream>

using namespace std::chrono_literals;
using ks::testing::StubReply;
using ks::testing::StubRequest;

namespace
{

constexpr const char* kSessionId = "5e55-10n-7f3a9c";
constexpr const char* kPassword = "geheim-Wachtwoord";

// The back-end: a login that opens the session, and an error page that echoes the path of every
// request under it, as a proxy or a web server in front of the back-end may answer.
StubReply answer(const StubRequest& request)
{
    if (request.target.starts_with("/authentication/login/"))
        return StubReply::json(std::string(R"({"status":"ok","result":{"sessionId":")") + kSessionId
                               + R"(","customer":"#11:0","customerName":"Korvel","user":"#5:1"}})");
    return StubReply::text("<html><body><h1>502 Bad Gateway</h1><p>" + request.method + " " + request.target
                               + " could not be forwarded.</p></body></html>",
                           "text/html", 502);
}

std::vector<std::string> recordTexts(const std::vector<ks::LogRecord>& records)
{
    std::vector<std::string> texts;
    for (const ks::LogRecord& record : records) {
        for (const std::string* text : {&record.message, &record.errorText, &record.stackTrace})
            if (!text->empty())
                texts.push_back(*text);
    }
    return texts;
}

} // namespace

TEST(SessionSecret, TheSessionIdIsInNoLogRecordAndNoMailAfterAnErrorPageEchoedIt)
{
    ks::testing::LogCapture log(ks::Level::ALL);
    ks::testing::SmtpTestPeer relay;
    ks::FeedbackMail::setServer(ks::SmtpServer{"127.0.0.1", relay.port(), relay.caFile(), 5s, 5s});
    ks::testing::StubHttpServer backEnd;
    backEnd.setHandler(answer);

    auto configuration = std::make_shared<ks::Configuration>();
    configuration->setOptions({{"rest", backEnd.url()}});
    auto userModel = std::make_shared<ks::KSUserModel>();
    auto& locator = ks::ServiceLocator::instance();
    locator.reset();
    locator.registerSingleton<ks::IConfiguration>(configuration);
    locator.registerSingleton<ks::IApplication>(std::make_shared<korvel::MyApplicationImpl>());
    locator.registerSingleton<ks::KSThemeModel>(std::make_shared<ks::KSThemeModel>());
    locator.registerSingleton<ks::KSApiUserModel>(userModel);
    locator.registerSingleton<ks::KSUserModel>(userModel);
    locator.registerSingleton<ks::LocalEventBus>(std::make_shared<ks::LocalEventBus>());
    locator.registerSingleton<ks::KSLocaleModel>(std::make_shared<ks::KSLocaleModel>());
    const std::shared_ptr<void> cleanUp(nullptr, [](void*) {
        ks::navigatorKey = nullptr;
        ks::FeedbackMail::setServer(std::nullopt);
        ks::ServiceLocator::instance().reset();
    });

    // The window: the crash mailer's addresses and build above the navigator, the login dialog's
    // state below it.
    QWidget window;
    ks::KSProvider<ks::FeedbackData>(
        [](QObject*) {
            return std::make_shared<ks::FeedbackData>("no-reply@maker.invalid", "feedback@maker.invalid",
                                                      std::vector<std::string>{});
        },
        false)
        .attachTo(&window);
    ks::KSProvider<ks::KSBuildVersion>(
        [](QObject*) {
            return std::make_shared<ks::KSBuildVersion>("korvel_shop_duplicates_report", "Build 2025-01-07 - 10:56:09",
                                                        "Revision 1", "Version 0.0.12");
        },
        false)
        .attachTo(&window);
    auto* navigator = new QStackedWidget(&window);
    ks::navigatorKey = navigator;
    auto* page = new QWidget;
    navigator->addWidget(page);
    new ks::Localizations(page, QLocale(QStringLiteral("en_US")), {ks::TesselText::delegate()});
    const auto previousDelay = ks::KSLoginDialogState::setRequestDelay(10ms);
    const std::shared_ptr<void> restoreDelay(
        nullptr, [previousDelay](void*) { ks::KSLoginDialogState::setRequestDelay(previousDelay); });
    auto* login = new ks::KSLoginDialogState(page, [](ks::KSTextGetter) {});
    login->setUserName("anna");
    login->setPassword(kPassword);
    login->ON_Login(std::make_shared<ks::KSDesktopConfigurationModel>(
        [](const QString&) { return QByteArray(R"({"loaded":true})"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return userModel->sessionId() == kSessionId && !login->busy(); }, 10000));

    // The report's first request gets the error page; the run fails on it.
    korvel::testing::ReportRunner runner;
    runner.run(*runner.parameters(backEnd.url(), {}, userModel->clone()));
    EXPECT_EQ(runner.end(), "failed: UnreadableReplyException");
    ASSERT_GE(backEnd.requests().size(), 2u);
    ASSERT_NE(backEnd.requests().back().target.find(kSessionId), std::string::npos) << "the id travels in the path";

    // An error that quotes the page reaches the crash mailer, and the user sends the page as feedback.
    const std::string page502 = answer(backEnd.requests().back()).body;
    std::ostringstream printed;
    std::ostream* previousStream = ks::CrashMailer::setErrorStream(&printed);
    ks::CrashMailer::report(std::make_exception_ptr(ks::Exception("Unexpected reply: " + page502)));
    ks::CrashMailer::setErrorStream(previousStream);
    EXPECT_EQ(printed.str().find(kSessionId), std::string::npos) << printed.str();
    ks::FeedbackMail::send(ks::FeedbackMail::feedbackMessage(
                               ks::FeedbackData("no-reply@maker.invalid", "feedback@maker.invalid", {}),
                               ks::KSBuildVersion("korvel_shop_duplicates_report", "b", "r", "Version 0.0.12"),
                               "header", "The report stopped with this page:\n" + page502, "png"),
                           [](ks::AsyncResult<ks::SendReport>) {});
    const auto mails = relay.waitForMails(2);
    ASSERT_EQ(mails.size(), 2u);

    // What would have shown the id: the error page logged with the reply that could not be read.
    const auto texts = recordTexts(log.records());
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
        return text.find("/rest/[session id] could not be forwarded") != std::string::npos;
    }));
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find(kSessionId), std::string::npos) << text;
        EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
    }
    for (const auto& mail : mails) {
        EXPECT_NE(mail.text.find("[session id]"), std::string::npos) << mail.text;
        for (const std::string* body : {&mail.text, &mail.html, &mail.raw, &mail.subject})
            EXPECT_EQ(body->find(kSessionId), std::string::npos) << *body;
    }
}
