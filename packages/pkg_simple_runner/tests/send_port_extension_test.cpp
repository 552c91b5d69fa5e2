/*
 * Checks the free helpers that put log lines, progress, bread crumbs and exceptions on a SendPort
 * by reading back the lines a PortRecorder renders from each message it receives. Each case gets a
 * fresh recorder, waits for the lines it expects and calls PortRecorder::settle before comparing
 * the whole list, so a helper that sends more messages than expected fails the equality.
 * sendException is checked to turn an error with a stack trace into one ExceptionEvent and
 * anything else into one plain error line per line of its text. An unconnected port only has to
 * take the sends without throwing.
 */
#include "pkg_simple_runner/events/clear_event.h"
#include "pkg_simple_runner/events/exception_event.h"
#include "pkg_simple_runner/extensions/send_port_extension.h"

#include "port_test_support.h"

#include "ks_platform/exception.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ks;
using ks::testing::PortRecorder;

namespace
{

// Stands in for a refused back-end call: an exception without a stack trace whose text form is
// the whole reply, over several lines.
class RefusedCall : public Exception
{
public:
    RefusedCall()
        : Exception("refused")
    { }
    // The reply holds an empty line before the closing brace; the refused-call case expects that
    // blank line as its own log entry with empty text, so sendException keeps empty lines when it
    // splits.
    std::string toString() const override { return "{\n  \"status\": \"denied\"\n\n}"; }
};

} // namespace

TEST(SendPortExtension, EachHelperSendsOneMessageOfItsKind)
{
    struct Case
    {
        const char* name;
        std::function<void(const SendPort&)> send;
        std::string expected;
    };
    // Each expected string is the recorder's rendering: for log lines the severity, plain or bold,
    // then the text; for progress current/total, main or secondary, then the quoted message or '-'
    // when there is none. sendError is plain unless asked for bold, sendWarning is always bold,
    // and sendProgressMessage sends 0/0 on the secondary counter, also for an empty message.
    const Case cases[] = {
        {"sendError", [](const SendPort& p) { sendError(p, "broken"); }, "log: ErrorSeverity.error plain broken"},
        {"sendError bold", [](const SendPort& p) { sendError(p, "broken", true); },
         "log: ErrorSeverity.error bold broken"},
        {"sendWarning", [](const SendPort& p) { sendWarning(p, "careful"); },
         "log: ErrorSeverity.warning bold careful"},
        {"sendProgress", [](const SendPort& p) { sendProgress(p, 3, 7); }, "progress: 3/7 main -"},
        {"sendProgressSecondary", [](const SendPort& p) { sendProgressSecondary(p, 2, 9); },
         "progress: 2/9 secondary -"},
        {"sendProgressMessage", [](const SendPort& p) { sendProgressMessage(p, "Folder A"); },
         "progress: 0/0 secondary \"Folder A\""},
        {"sendProgressMessage empty", [](const SendPort& p) { sendProgressMessage(p, ""); },
         "progress: 0/0 secondary \"\""},
        {"sendBreadCrumb", [](const SendPort& p) { sendBreadCrumb(p, "Metadata"); }, "crumb: Metadata"},
        {"plain text", [](const SendPort& p) { p.send("two\nlines"); }, "text: two\nlines"},
        {"other event", [](const SendPort& p) { p.send(ClearEvent{}); }, "event: ClearEvent"},
    };
    // A new recorder per case keeps each case's lines apart.
    for (const auto& c : cases) {
        PortRecorder recorder;
        c.send(recorder.sendPort());
        // The name is streamed into the failure so it says which helper sent nothing.
        ASSERT_TRUE(recorder.waitForLines(1)) << c.name;
        PortRecorder::settle();
        EXPECT_EQ(recorder.lines(), std::vector<std::string>{c.expected}) << c.name;
    }
}

TEST(SendPortExtension, SendErrorEntriesCarryAFreshIdAndTime)
{
    PortRecorder recorder;
    sendError(recorder.sendPort(), "a");
    sendError(recorder.sendPort(), "a");
    ASSERT_TRUE(recorder.waitForLines(2));
    // std::get throws if the helper's message is not a KSLogInfo, so this also checks the kind of
    // message sendError sends.
    const auto& first = std::get<KSLogInfo>(recorder.messages()[0]);
    const auto& second = std::get<KSLogInfo>(recorder.messages()[1]);
    // Two calls with the same text must still differ in id.
    EXPECT_NE(first.id(), second.id());
    EXPECT_FALSE(first.time().empty());
}

TEST(SendPortExtension, SendExceptionChoosesAnEventOnlyForAnErrorWithAStackTrace)
{
    struct Case
    {
        const char* name;
        std::function<void(const SendPort&)> send;
        std::vector<std::string> expected;
    };
    // Without a stack trace the text form is split at every newline: "Exception: first\nsecond"
    // gives two entries, only the first carrying the kind's prefix.
    const Case cases[] = {
        {"exception with a stack trace",
         [](const SendPort& p) { sendException(p, Exception::withStackTrace("boom")); },
         {"event: ExceptionEvent"}},
        {"exception without a stack trace",
         [](const SendPort& p) { sendException(p, Exception("first\nsecond")); },
         {"log: ErrorSeverity.error plain Exception: first", "log: ErrorSeverity.error plain second"}},
        {"refused back-end call",
         [](const SendPort& p) { sendException(p, RefusedCall()); },
         {"log: ErrorSeverity.error plain {", "log: ErrorSeverity.error plain   \"status\": \"denied\"",
          "log: ErrorSeverity.error plain ", "log: ErrorSeverity.error plain }"}},
        {"standard exception",
         [](const SendPort& p) { sendException(p, std::runtime_error("no disk")); },
         {"log: ErrorSeverity.error plain no disk"}},
        {"thrown text",
         [](const SendPort& p) { sendException(p, std::make_exception_ptr(std::string("just text"))); },
         {"log: ErrorSeverity.error plain just text"}},
    };
    // The counts differ per case: one for the event, two for the split message, four for the
    // refused call.
    for (const auto& c : cases) {
        PortRecorder recorder;
        c.send(recorder.sendPort());
        ASSERT_TRUE(recorder.waitForLines(c.expected.size())) << c.name;
        PortRecorder::settle();
        EXPECT_EQ(recorder.lines(), c.expected) << c.name;
    }
}

TEST(SendPortExtension, TheExceptionEventCarriesTheErrorAsAValue)
{
    PortRecorder recorder;
    const Exception thrown = Exception::withStackTrace("boom");
    // A copy of the Exception is passed, so the stack trace compared below is the one made at
    // withStackTrace.
    sendException(recorder.sendPort(), thrown);
    ASSERT_TRUE(recorder.waitForLines(1));
    const auto* event = std::get<PortEvent>(recorder.messages()[0]).as<ExceptionEvent>();
    ASSERT_NE(event, nullptr);
    // The event holds the error as a value with its kind, message, text form and stack trace,
    // readable on the receiving side without an exception object.
    EXPECT_EQ(event->error.kind(), "Exception");
    EXPECT_EQ(event->error.message(), "boom");
    EXPECT_EQ(event->error.toString(), "Exception: boom");
    EXPECT_EQ(event->error.stackTrace(), thrown.stackTrace());
    EXPECT_TRUE(event->error.isException());
}

TEST(SendPortExtension, AnUnconnectedPortDropsEverything)
{
    // A default-constructed SendPort has nothing behind it; the test passes as long as neither
    // helper throws or crashes.
    const SendPort nowhere;
    sendError(nowhere, "lost");
    sendException(nowhere, Exception::withStackTrace("lost"));
    SUCCEED();
}
