/*
 * Tests that reporting an error writes its message lines and its stack trace (or "null" when there
 * is none) to the error stream at once, and then mails them through the navigator's feedback data.
 * With no navigator set, a "Provider not found: FeedbackData" line follows and no mail is sent.
 * The fixture redirects the stream and resets the navigator around each test. Mails are sent
 * asynchronously, so the tests poll the mail peer while the event loop runs.
 */
#include "mail_test_support.h"

#include "pkg_simple_runner/services/crash_mailer.h"
#include "pkg_simple_runner/services/feedback_mail.h"

#include "pkg_core_ui/navigation/navigator_key.h"

#include "ks_platform/exception.h"
#include "ks_platform/secrets.h"
#include "ks_platform/uncaught.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

using namespace ks;
using namespace ks::testing;

namespace
{

// Collects the crash mailer's error stream, and sets the navigator, for one test.
class CrashMailerTest : public ::testing::Test
{
protected:
    // Sends the mailer's output into `errors` and keeps the earlier stream so the destructor can
    // restore it; each test sees only its own lines.
    CrashMailerTest() { m_previous = CrashMailer::setErrorStream(&errors); }
    ~CrashMailerTest() override
    {
        CrashMailer::setErrorStream(m_previous);
        // The navigator came from a root local to the test body, so clearing it keeps a later
        // report from reaching a destroyed root.
        navigatorKey = nullptr;
    }

    // Splits at every newline, so one message holding newlines yields several entries: "first
    // line\nsecond" gives two.
    std::vector<std::string> errorLines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(errors.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::ostringstream errors;

private:
    std::ostream* m_previous = nullptr;
};

// report and reportUncaught take an exception_ptr, so the Exception is wrapped in one.
std::exception_ptr failure(const Exception& e)
{
    return std::make_exception_ptr(e);
}

} // namespace

TEST_F(CrashMailerTest, WithoutANavigatorTheErrorIsWrittenAndNoMailComposed)
{
    CrashMailer::report(failure(Exception("boom")));
    // "null" stands where the stack trace would be; the third line is the failed lookup of the
    // mail's data.
    EXPECT_EQ(errorLines(), (std::vector<std::string>{"Exception: boom", "null", "Provider not found: FeedbackData"}));
}

TEST_F(CrashMailerTest, EveryReportedErrorIsMailedWithItsStackTrace)
{
    ScopedMailServer relay(peerServer());
    NoticeRoot root;
    navigatorKey = root.navigator();
    // While held, the secret is written as "[session id]" both in the stream and in the mail; the
    // raw mail is checked below to hold none of it.
    const Secrets::Hold session({"5e55-10n"}, "[session id]");
    // Mails from earlier tests stay in the peer, so the wait counts only those after this mark.
    const std::size_t before = mailPeer().mails().size();

    CrashMailer::report(failure(Exception("first line\nsecond 5e55-10n\nthird", "#0  frame one\n#1  frame two\n")));
    CrashMailer::report(std::make_exception_ptr(std::runtime_error("plain")));

    EXPECT_EQ(errorLines(),
              (std::vector<std::string>{"Exception: first line", "second [session id]", "third", "#0  frame one",
                                        "#1  frame two", "plain", "null"}));
    std::vector<ReceivedMail> mails;
    // qWaitFor keeps processing events while it polls, for up to 15 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (mails = mailPeer().mails()).size() >= before + 2; }, 15000));
    // The sends run side by side; tell the two apart by their text.
    const ReceivedMail* crash = nullptr;
    const ReceivedMail* plain = nullptr;
    for (std::size_t i = before; i < mails.size(); ++i)
        (mails[i].text.find("plain") != std::string::npos ? plain : crash) = &mails[i];
    ASSERT_TRUE(crash && plain);
    EXPECT_TRUE(crash->tls);
    EXPECT_EQ(crash->subject, "[FEEDBACK] korvel_shop_duplicates_report 0.0.12");
    EXPECT_EQ(crash->fromName, "korvel_shop_duplicates_report");
    EXPECT_EQ(crash->fromAddress, "no-reply@maker.invalid");
    EXPECT_EQ(crash->to, std::vector<std::string>{"feedback@maker.invalid"});
    EXPECT_EQ(crash->cc, (std::vector<std::string>{"one@maker.invalid", "two@maker.invalid"}));
    // Header, message and trace are joined with CRLF, and each part keeps its own "\n" line
    // breaks.
    EXPECT_EQ(crash->text,
              expectedHeader()
                  + "\r\n\r\nException: first line\nsecond [session id]\nthird\r\n"
                    "#0  frame one\n#1  frame two\r\n");
    EXPECT_EQ(crash->html,
              "<p>" + expectedHeader()
                  + "</p><p></p><p>Exception: first line</p>\n<p>second [session id]</p>\n<p>third</p>"
                    "<p></p><p>#0  frame one</p>\n<p>#1  frame two</p><p></p>");
    EXPECT_EQ(crash->raw.find("5e55-10n"), std::string::npos);
    EXPECT_EQ(plain->text, expectedHeader() + "\r\n\r\nplain\r\nnull\r\n");
}

TEST_F(CrashMailerTest, AnErrorOfAnotherThreadIsWrittenAtOnceAndMailedFromTheUserInterfaceThread)
{
    ScopedMailServer relay(peerServer());
    NoticeRoot root;
    navigatorKey = root.navigator();
    const std::size_t before = mailPeer().mails().size();

    // Joining first means report has returned on the other thread, so the lines checked next were
    // written there without the UI loop running.
    std::thread([] { CrashMailer::report(std::make_exception_ptr(std::runtime_error("off the UI thread"))); }).join();
    EXPECT_EQ(errorLines(), (std::vector<std::string>{"off the UI thread", "null"}));

    // The mail is composed only once the UI thread's loop runs (the navigator is read there).
    std::vector<ReceivedMail> mails;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (mails = mailPeer().mails()).size() > before; }, 15000));
    EXPECT_EQ(mails.back().text, expectedHeader() + "\r\n\r\noff the UI thread\r\nnull\r\n");
}

TEST_F(CrashMailerTest, InstalledItTakesTheUncaughtErrors)
{
    ScopedMailServer relay(deadServer());
    // Emptying the handler and restoring it afterwards keeps the handler that install sets from
    // outliving this test.
    const UncaughtHandler previous = setUncaughtHandler({});
    CrashMailer::install();
    reportUncaught(failure(Exception("escaped a slot")));
    setUncaughtHandler(previous);
    ASSERT_FALSE(errorLines().empty());
    EXPECT_EQ(errorLines().front(), "Exception: escaped a slot");
}

// An error reported before the window's navigator exists (while the window is being built) has
// nowhere to read the mail's addresses from: its two lines, then the one line of that failure,
// and no mail.
TEST_F(CrashMailerTest, BeforeTheNavigatorExistsTheErrorIsWrittenAndNotMailed)
{
    ScopedMailServer relay(peerServer());
    const std::size_t before = mailPeer().mails().size();
    const UncaughtHandler previous = setUncaughtHandler({});
    CrashMailer::install();
    reportUncaught(failure(Exception("during the start")));

    EXPECT_EQ(errorLines(),
              (std::vector<std::string>{"Exception: during the start", "null", "Provider not found: FeedbackData"}));

    // Once the navigator exists the next error is mailed; by the time its mail is in, one of the
    // earlier error would have been too.
    NoticeRoot root;
    navigatorKey = root.navigator();
    reportUncaught(failure(Exception("once the window stands")));
    setUncaughtHandler(previous);
    std::vector<ReceivedMail> mails;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (mails = mailPeer().mails()).size() > before; }, 15000));
    // The extra half second gives a mail for the earlier error time to arrive, so a count of
    // exactly one shows that none was sent.
    QTest::qWait(500);
    mails = mailPeer().mails();
    ASSERT_EQ(mails.size(), before + 1);
    EXPECT_EQ(mails.back().text, expectedHeader() + "\r\n\r\nException: once the window stands\r\nnull\r\n");
}
