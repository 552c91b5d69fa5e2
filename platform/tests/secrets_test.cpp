/*
 * Tests Secrets::Hold, which registers texts to be replaced by a label for as long as it lives,
 * and Secrets::redact, which applies every live hold. The first test covers replacement, the
 * priority of a longer form over a shorter one and counting of holds across moves. The second
 * checks that Logger redacts a record's message, error text and stack trace before LogCapture sees
 * it.
 */
#include "ks_platform/logger.h"
#include "ks_platform/secrets.h"

#include "ks_testing/log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using ks::Logger;
using ks::Secrets;

TEST(Secrets, AHeldTextIsReplacedInEveryFormUntilItsLastHoldGoes)
{
    EXPECT_EQ(Secrets::redact("no secret here"), "no secret here");
    {
        const Secrets::Hold session({"s-1/2", "s-1%2F2", ""}, "[session id]");
        // A form that holds a shorter one is replaced whole.
        const Secrets::Hold password({"pw", "pw%20x"}, "[password]");
        // "pw%20x" is replaced whole, not left as "[password]%20x" by an earlier match on "pw".
        EXPECT_EQ(Secrets::redact("/rest/s-1%2F2 and s-1/2s-1/2; pw%20x, pw"),
                  "/rest/[session id] and [session id][session id]; [password], [password]");

        Secrets::Hold again({"pw"}, "[password]");
        // A move passes the hold on; only destroying the hold moved into releases it.
        Secrets::Hold moved = std::move(again);
        {
            const Secrets::Hold gone = std::move(moved);
        }
        // Two holds cover "pw"; ending one of them leaves the text held.
        EXPECT_EQ(Secrets::redact("pw"), "[password]") << "still held by the first hold";
    }
    // Once both scopes have ended, no hold remains and the text passes unchanged.
    EXPECT_EQ(Secrets::redact("/rest/s-1/2 pw"), "/rest/s-1/2 pw");
}

// No listener sees a held text: not in the message, the failure's text or its stack trace.
TEST(Secrets, LogRecordsAreCleanedBeforeAnyListenerSeesThem)
{
    ks::testing::LogCapture capture;
    const Secrets::Hold session({"0a1b-session"}, "[session id]");
    Logger::get("S").severe("JSON: <html>/rest/0a1b-session not found</html>",
                            std::make_exception_ptr(std::runtime_error("POST /rest/0a1b-session")),
                            "#0 call(0a1b-session)");
    const auto records = capture.recordsOf("S");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, "JSON: <html>/rest/[session id] not found</html>");
    EXPECT_EQ(records[0].errorText, "POST /rest/[session id]");
    EXPECT_EQ(records[0].stackTrace, "#0 call([session id])");
}
