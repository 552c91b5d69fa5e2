/*
 * Checks how FeedbackMail turns a FeedbackData and a KSBuildVersion into feedback and crash mails,
 * and how it sends them to a local SMTP relay. Static helpers build the header line and the
 * subject. feedbackMessage and crashMessage put that header above the user's text, in both a plain
 * body and an HTML body. Any secret the process holds is replaced in both bodies. send delivers a
 * message asynchronously to the server chosen with setServer, and a quit of the event loop makes
 * the sends begun after it fail until the loop runs again.
 */
#include "pkg_simple_runner/services/feedback_mail.h"
#include "pkg_simple_runner/vo/feedback_data.h"

#include "ks_testing/smtp_test_peer.h"

#include "ks_platform/secrets.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ks;
using namespace std::chrono_literals;

namespace
{

// The header and subject show the version as "0.0.12": the "Version " prefix is dropped.
const KSBuildVersion
    kBuild("korvel_shop_duplicates_report", "Build 2025-01-07 - 10:56:09", "Revision 27338", "Version 0.0.12");
const FeedbackData
    kData("no-reply@maker.invalid", "feedback@maker.invalid", {"one@maker.invalid", "two@maker.invalid"});
// Built for user "staff" on "host". The message cases pass it in as the header, so their bodies
// can be compared exactly.
const std::string kHeader = "korvel_shop_duplicates_report/0.0.12/staff@host (macos)";

} // namespace

TEST(FeedbackMail, HeaderLineAndSubjectNameTheBuild)
{
    EXPECT_EQ(FeedbackMail::logHeader(kBuild, std::string("staff"), "host"), kHeader);
    // With no user name, "--" stands in its place.
    EXPECT_EQ(FeedbackMail::logHeader(kBuild, std::nullopt, "host"),
              "korvel_shop_duplicates_report/0.0.12/--@host (macos)");
    // Spaces around the version are trimmed, so "Version  1.2.3 " gives "1.2.3".
    EXPECT_EQ(FeedbackMail::logHeader(KSBuildVersion("p", "b", "r", "Version  1.2.3 "), std::string("u"), "h"),
              "p/1.2.3/u@h (macos)");
    EXPECT_EQ(FeedbackMail::subject(kBuild), "[FEEDBACK] korvel_shop_duplicates_report 0.0.12");
}

TEST(FeedbackMail, FeedbackMailCarriesTheNoteAndTheScreenshot)
{
    const MailMessage mail
        = FeedbackMail::feedbackMessage(kData, kBuild, kHeader, "first line\nsecond & <third>", "PNG-BYTES");
    EXPECT_EQ(mail.from.address, "no-reply@maker.invalid");
    // The sender's display name is the build's product name, not a name from FeedbackData.
    EXPECT_EQ(mail.from.name, "korvel_shop_duplicates_report");
    EXPECT_EQ(mail.recipients, std::vector<std::string>{"feedback@maker.invalid"});
    EXPECT_EQ(mail.ccRecipients, (std::vector<std::string>{"one@maker.invalid", "two@maker.invalid"}));
    EXPECT_EQ(mail.subject, "[FEEDBACK] korvel_shop_duplicates_report 0.0.12");
    // Header, blank line and note are joined by CRLF, while the note keeps its own bare "\n".
    EXPECT_EQ(mail.text, kHeader + "\r\n\r\nfirst line\nsecond & <third>\r\n");
    // One paragraph for the whole note, its line break kept; its markup characters shown, not obeyed.
    EXPECT_EQ(mail.html,
              "<p>" + kHeader
                  + "</p><p></p><p>first line\nsecond &amp; &lt;third&gt;</p><p></p>"
                    "<p><img src=\"cid:screenshot@1.0\" alt=\"screenshot\"/></p>");
    // The screenshot is the only attachment. Its contentId, in angle brackets, is the "cid:"
    // target of the img tag in the HTML body.
    ASSERT_EQ(mail.attachments.size(), 1u);
    EXPECT_EQ(mail.attachments[0].data, "PNG-BYTES");
    EXPECT_EQ(mail.attachments[0].contentType, "image/png");
    EXPECT_EQ(mail.attachments[0].fileName, "screenshot.png");
    EXPECT_EQ(mail.attachments[0].contentId, "<screenshot@1.0>");
    EXPECT_EQ(mail.attachments[0].disposition, "attachment");
}

TEST(FeedbackMail, CrashMailHasAParagraphPerLine)
{
    const MailMessage mail
        = FeedbackMail::crashMessage(kData, kBuild, kHeader, "Exception: one\ntwo\nthree", "#0  main (app)\n#1  start");
    // Header, blank line, message and trace are separated by CRLF, and the inner "\n" breaks are
    // kept.
    EXPECT_EQ(mail.text, kHeader + "\r\n\r\nException: one\ntwo\nthree\r\n#0  main (app)\n#1  start\r\n");
    // Unlike a note, each line of the message and of the trace gets its own paragraph, joined by
    // "\n", with an empty paragraph closing each section.
    EXPECT_EQ(mail.html,
              "<p>" + kHeader
                  + "</p><p></p><p>Exception: one</p>\n<p>two</p>\n<p>three</p><p></p>"
                    "<p>#0  main (app)</p>\n<p>#1  start</p><p></p>");
    EXPECT_TRUE(mail.attachments.empty());
    EXPECT_EQ(mail.subject, "[FEEDBACK] korvel_shop_duplicates_report 0.0.12");

    // A trace of "null" is not treated specially: it is printed as its own section.
    const MailMessage withoutTrace = FeedbackMail::crashMessage(kData, kBuild, kHeader, "Exception: boom", "null");
    EXPECT_EQ(withoutTrace.text, kHeader + "\r\n\r\nException: boom\r\nnull\r\n");
    EXPECT_EQ(withoutTrace.html, "<p>" + kHeader + "</p><p></p><p>Exception: boom</p><p></p><p>null</p><p></p>");
}

TEST(FeedbackMail, MailsLeaveTheSessionIdOut)
{
    {
        // The session id as the user model puts it on the process's list of secrets.
        const Secrets::Hold session({"0a1b2c3d-session"}, "[session id]");
        // While the hold lives, every occurrence of the id, in the message and in the trace alike,
        // becomes "[session id]".
        const MailMessage crash = FeedbackMail::crashMessage(
            kData, kBuild, kHeader, "Exception: /rest/0a1b2c3d-session failed", "#0  call(0a1b2c3d-session)");
        const MailMessage feedback
            = FeedbackMail::feedbackMessage(kData, kBuild, kHeader, "id 0a1b2c3d-session0a1b2c3d-session", "png");
        for (const MailMessage* mail : {&crash, &feedback}) {
            EXPECT_EQ(mail->text.find("0a1b2c3d"), std::string::npos) << mail->text;
            EXPECT_EQ(mail->html.find("0a1b2c3d"), std::string::npos) << mail->html;
        }
        EXPECT_NE(crash.text.find("/rest/[session id] failed"), std::string::npos);
        EXPECT_NE(feedback.text.find("id [session id][session id]"), std::string::npos);
    }
    // Without a session (none held, or an empty id) nothing is changed.
    const Secrets::Hold none({""}, "[session id]");
    EXPECT_EQ(FeedbackMail::crashMessage(kData, kBuild, kHeader, "Exception: 0a1b2c3d-session", "null").text,
              kHeader + "\r\n\r\nException: 0a1b2c3d-session\r\nnull\r\n");
}

TEST(FeedbackMail, BuiltInAddressesAreThoseOfTheBuild)
{
    // Only the shape of the built-in addresses is checked: each one contains an '@'.
    const FeedbackData data = FeedbackData::builtIn();
    EXPECT_NE(data.sender().find('@'), std::string::npos);
    EXPECT_NE(data.recipient().find('@'), std::string::npos);
    EXPECT_FALSE(data.ccRecipients().empty());
    for (const std::string& cc : data.ccRecipients())
        EXPECT_NE(cc.find('@'), std::string::npos) << cc;
}

TEST(FeedbackMail, AQuitStopsTheSendsOfItsRunOnlyAndTheNextRunOfTheEventLoopSendsAgain)
{
    ks::testing::SmtpTestPeer relay;
    FeedbackMail::setServer(SmtpServer{"127.0.0.1", relay.port(), relay.caFile(), 5s, 5s});
    // A null pointer with a deleter works as a scope guard. The deleter still runs, so the server
    // is reset even when an ASSERT returns early.
    const std::shared_ptr<void> restore(nullptr, [](void*) { FeedbackMail::setServer(std::nullopt); });
    std::vector<bool> sent;
    const auto send = [&] {
        FeedbackMail::send(FeedbackMail::feedbackMessage(kData, kBuild, kHeader, "note", "png"),
                           [&](AsyncResult<SendReport> outcome) { sent.push_back(!outcome.hasError()); });
    };
    // Processes events while it waits, for up to 20 s, until `count` outcomes have come in.
    const auto settled
        = [&](std::size_t count) { return QTest::qWaitFor([&] { return sent.size() >= count; }, 20000); };

    send();
    ASSERT_TRUE(settled(1));
    // The zero-delay quit makes exec enter the loop and leave it at once, which gives a quit that
    // has really happened.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    send(); // begun after the quit: ends at once
    ASSERT_TRUE(settled(2));
    send(); // the event loop has run again since
    ASSERT_TRUE(settled(3));
    // The first send succeeds, the one begun after the quit fails, and the one after the loop ran
    // again succeeds.
    EXPECT_EQ(sent, (std::vector<bool>{true, false, true}));
    // The failed send never reached the relay.
    EXPECT_EQ(relay.mails().size(), 2u);
}
