/*
 * Tests the log store and its entries: KSLogInfo takes its time stamp from the clock and gets a
 * fresh id, and the store changes only through its actions once microtasks drain, then announces
 * the change. Further tests cover severity queries, the size limits of fetchAll, a byte-exact
 * round trip of thousands of entries of mixed sizes, and the text report, including how it fails.
 * TestClock fixes the time stamps so that printed lines can be compared as exact strings.
 */
#include "pkg_core_ui/flux/ks_log_viewer_store.h"

#include "pkg_core/exceptions/range_error.h"

#include "ks_platform/date_time.h"
#include "ks_platform/exception.h"
#include "ks_platform/microtasks.h"

#include "ks_testing/temp_home.h"
#include "ks_testing/test_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

using ks::ErrorSeverity;
using ks::KSLogInfo;
using ks::KSLogViewerStore;
using ks::Microtasks;

namespace
{

// A fixed local start time for TestClock; its 123 ms checks that milliseconds are printed.
const auto kRunStart = ks::DateTime::local(2025, 1, 7, 10, 56, 9, 123).timePoint();

// Reduces entries to their texts so that comparisons ignore ids and time stamps.
std::vector<std::string> messages(const std::vector<KSLogInfo>& entries)
{
    std::vector<std::string> result;
    for (const auto& entry : entries)
        result.push_back(entry.message());
    return result;
}

// Reads in binary mode so that newlines come back byte for byte, with no text-mode translation.
std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A store holding the given entries, added through its action.
void fill(KSLogViewerStore& store, const std::vector<KSLogInfo>& entries)
{
    for (const auto& entry : entries)
        store.actions().add(entry);
    // Adds only take effect when microtasks drain, so draining here means the store holds the
    // entries by the time fill returns.
    Microtasks::drain();
}

} // namespace

TEST(KSLogInfo, IsStampedWithTheClocksLocalTimeAndANewIdAndPrintsTimeTwoBlanksMessage)
{
    ks::testing::TestClock clock(kRunStart);
    const KSLogInfo start(ErrorSeverity::info, "Start");
    const KSLogInfo next(ErrorSeverity::error, "Failed", true);

    EXPECT_EQ(start.toString(), "2025-01-07 10:56:09.123  Start");
    EXPECT_EQ(start.time(), "2025-01-07 10:56:09.123");
    EXPECT_FALSE(start.bold());
    EXPECT_TRUE(next.bold());
    EXPECT_EQ(next.severity(), ErrorSeverity::error);
    EXPECT_NE(start.id(), next.id());
    EXPECT_EQ(start.id().size(), 36u);

    // A message that is not a text is kept as its text form.
    EXPECT_EQ(KSLogInfo(ErrorSeverity::info, 42).message(), "42");
    // An exception is kept in its text form, which here carries the "Exception: " label before its
    // message.
    EXPECT_EQ(KSLogInfo(ErrorSeverity::error, ks::Exception("no reply")).message(), "Exception: no reply");
}

TEST(KSLogViewerStore, ChangesOnlyThroughItsActionsAfterTheCallersStep)
{
    KSLogViewerStore store;
    std::vector<bool> seenByLaterListener;
    // Registered after the store's own handler; whether the store is already non-empty when it
    // runs shows the order in which listeners are called.
    store.actions().add.listen([&](const KSLogInfo&) { seenByLaterListener.push_back(!store.isEmpty()); });

    store.actions().add(KSLogInfo(ErrorSeverity::info, "one"));
    EXPECT_TRUE(store.isEmpty()); // still the old state within the step
    Microtasks::drain();
    EXPECT_EQ(messages(store.fetchAll()), std::vector<std::string>{"one"});
    EXPECT_EQ(seenByLaterListener, std::vector<bool>{true}); // the store's own handler ran first

    store.actions().clear();
    // A clear is deferred just like an add: the entry is still there until the drain.
    EXPECT_FALSE(store.isEmpty());
    Microtasks::drain();
    EXPECT_TRUE(store.isEmpty());
}

TEST(KSLogViewerStore, AnActionPendingWhenTheStoreGoesIsDropped)
{
    auto store = std::make_unique<KSLogViewerStore>();
    // Both actions are still pending when the store is destroyed.
    store->actions().add(KSLogInfo(ErrorSeverity::info, "late"));
    store->actions().clear();
    store.reset();
    Microtasks::drain(); // must not reach the destroyed store
    SUCCEED();
}

TEST(KSLogViewerStore, AnnouncesAChangeOnItsChangeStream)
{
    KSLogViewerStore store;
    int announced = 0;
    // Adds 1 only for announcements that name this store.
    auto subscription = store.changes().listen([&](ks::KSStore* changed) { announced += changed == &store; });
    fill(store, {KSLogInfo(ErrorSeverity::info, "one")});
    EXPECT_EQ(announced, 1);
}

TEST(KSLogViewerStore, ErrorsAndWarningsAreFoundBySeverity)
{
    KSLogViewerStore store;
    EXPECT_TRUE(store.errors().empty());
    fill(store, {KSLogInfo(ErrorSeverity::info, "i"), KSLogInfo(ErrorSeverity::warning, "w1")});
    EXPECT_FALSE(store.hasErrors());
    EXPECT_TRUE(store.hasWarnings());
    fill(store, {KSLogInfo(ErrorSeverity::error, "e"), KSLogInfo(ErrorSeverity::warning, "w2")});
    EXPECT_TRUE(store.hasErrors());
    EXPECT_EQ(messages(store.errors()), std::vector<std::string>{"e"});
    EXPECT_EQ(messages(store.warnings()), (std::vector<std::string>{"w1", "w2"}));
}

TEST(KSLogViewerStore, FetchAllGivesTheLastEntriesOldestFirst)
{
    KSLogViewerStore store;
    fill(store,
         {KSLogInfo(ErrorSeverity::info, "a"), KSLogInfo(ErrorSeverity::info, "b"),
          KSLogInfo(ErrorSeverity::info, "c")});
    const double infinity = std::numeric_limits<double>::infinity();
    // max is a double: a fraction is rounded down (2.9 gives 2 entries, 0.5 gives none), and any
    // value of at least 3, infinity included, gives all three; a negative value or NaN throws
    // RangeError.
    const std::pair<double, std::vector<std::string>> cases[] = {
        {2, {"b", "c"}},      {2.9, {"b", "c"}},           {0, {}}, {0.5, {}}, {5, {"a", "b", "c"}},
        {3, {"a", "b", "c"}}, {infinity, {"a", "b", "c"}},
    };
    for (const auto& [max, expected] : cases)
        EXPECT_EQ(messages(store.fetchAll(max)), expected) << max;
    EXPECT_EQ(messages(store.fetchAll()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_THROW(store.fetchAll(-1), ks::RangeError);
    EXPECT_THROW(store.fetchAll(std::nan("")), ks::RangeError);
}

TEST(KSLogViewerStore, GivesEveryEntryBackExactlyAsItWasAdded)
{
    // Texts of every size, so that entries share blocks, cross into new ones and take their own.
    std::vector<KSLogInfo> added;
    for (int i = 0; i < 3000; ++i) {
        // Padding of i % 97 gives messages from 0 to 96 extra characters; the rules below override
        // it, so every 500th entry from 7 is over 40000 characters, every 700th from 3 is empty,
        // and every 300th from 1 holds UTF-8, a newline, a tab and a control byte.
        std::string message = "line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x');
        if (i % 500 == 7)
            message = std::string(40000 + static_cast<std::size_t>(i), 'L');
        if (i % 700 == 3)
            message = "";
        if (i % 300 == 1)
            message = "caf\xc3\xa9\nsecond line\t\x01";
        // Severity cycles through i % 3 and every fourth entry is bold.
        added.emplace_back(static_cast<ErrorSeverity>(i % 3), message, i % 4 == 0);
    }
    KSLogViewerStore store;
    fill(store, added);
    ASSERT_EQ(store.size(), added.size());
    const std::vector<KSLogInfo> all = store.fetchAll();
    ASSERT_EQ(all.size(), added.size());
    for (std::size_t i = 0; i < added.size(); ++i) {
        const KSLogInfo& read = all[i];
        ASSERT_EQ(read.id(), added[i].id()) << i;
        ASSERT_EQ(read.time(), added[i].time()) << i;
        ASSERT_EQ(read.message(), added[i].message()) << i;
        ASSERT_EQ(read.severity(), added[i].severity()) << i;
        ASSERT_EQ(read.bold(), added[i].bold()) << i;
        // line(i) returns the same fields without the id and must agree with fetchAll for every
        // index.
        const KSLogViewerStore::Line line = store.line(i);
        ASSERT_EQ(line.time, added[i].time()) << i;
        ASSERT_EQ(line.message, added[i].message()) << i;
        ASSERT_EQ(line.severity, added[i].severity()) << i;
        ASSERT_EQ(line.bold, added[i].bold()) << i;
    }
    // i % 3 gives each of the three severity values to exactly 1000 of the 3000 entries.
    EXPECT_EQ(store.errors().size(), 1000u);

    // After a clear the store takes entries anew.
    store.actions().clear();
    fill(store, {KSLogInfo(ErrorSeverity::warning, "after")});
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store.entry(0).message(), "after");
    EXPECT_EQ(store.line(0).severity, ErrorSeverity::warning);
}

TEST(KSLogViewerStore, WritesTheReportWithExactlyOneLinePerEntry)
{
    ks::testing::TempDir dir;
    const auto report = dir.path() / "Korvel_shop_report.log";
    // The old file is longer than the new report, so the exact comparison below also checks that
    // the file is replaced and not overwritten in place.
    std::ofstream(report) << std::string(500, '#') << "\nold report\n";
    ks::testing::TestClock clock(kRunStart);
    KSLogViewerStore store;
    // An empty store writes an empty file, with no header.
    store.writeToFile(dir.path() / "empty.log");
    EXPECT_EQ(readAll(dir.path() / "empty.log"), "");

    store.actions().add(KSLogInfo(ErrorSeverity::info, "Start", true));
    // 09.123 plus 1877 ms is 11.000, the stamp of the three entries that follow.
    clock.advance(std::chrono::milliseconds(1877));
    store.actions().add(KSLogInfo(ErrorSeverity::error, "Error: two\nlines"));
    store.actions().add(KSLogInfo(ErrorSeverity::warning, "caf\xc3\xa9"));
    store.actions().add(KSLogInfo(ErrorSeverity::info, ""));
    Microtasks::drain();
    store.writeToFile(report);

    // Each entry is written as time, two blanks and message, followed by one newline; a newline
    // inside a message is written as it is, and an empty message leaves only the time and the two
    // blanks.
    EXPECT_EQ(readAll(report),
              "2025-01-07 10:56:09.123  Start\n"
              "2025-01-07 10:56:11.000  Error: two\nlines\n"
              "2025-01-07 10:56:11.000  caf\xc3\xa9\n"
              "2025-01-07 10:56:11.000  \n");

    // Lines yet to be added follow the store's own, with the times they were made at.
    clock.advance(std::chrono::milliseconds(5));
    // Made after the 5 ms step, so they are stamped 11.005; they are written after the store's
    // entries but never added, which is why the size stays 4.
    const KSLogInfo closing[] = {KSLogInfo(ErrorSeverity::info, "."), KSLogInfo(ErrorSeverity::error, "Done", true)};
    store.writeToFile(report, closing);
    EXPECT_EQ(readAll(report),
              "2025-01-07 10:56:09.123  Start\n"
              "2025-01-07 10:56:11.000  Error: two\nlines\n"
              "2025-01-07 10:56:11.000  caf\xc3\xa9\n"
              "2025-01-07 10:56:11.000  \n"
              "2025-01-07 10:56:11.005  .\n"
              "2025-01-07 10:56:11.005  Done\n");
    EXPECT_EQ(store.size(), 4u);
}

TEST(KSLogViewerStore, AReportThatCannotBeWrittenFailsNamingThePathAndTheReason)
{
    ks::testing::TempDir dir;
    KSLogViewerStore store;
    fill(store, {KSLogInfo(ErrorSeverity::info, "Start")});
    // The parent directory "gone" does not exist, so the file cannot be opened; the error quotes
    // the path and gives the system's reason.
    const auto report = dir.path() / "gone" / "report.log";
    try {
        store.writeToFile(report);
        FAIL() << "no failure";
    } catch (const ks::Exception& e) {
        EXPECT_EQ(e.message(), "Cannot write \"" + report.string() + "\": No such file or directory");
    }
    // The failure leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(report));
}
