/*
 * Tests the logging kit. It checks that the root level set through LogCapture filters every named
 * logger, that levels carry fixed numeric values and are ordered by them, and that records carry
 * an attached exception's text and a stack trace. It also checks describeException's text for each
 * kind of thrown value, delivery of records from other threads, and the uncaught-exception
 * handler. That handler logs SEVERE under "Uncaught" by default, can be swapped and restored, and
 * falls back to the log when a replacement throws.
 */
#include "ks_platform/exception.h"
#include "ks_platform/logger.h"
#include "ks_platform/uncaught.h"

#include "ks_testing/log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using ks::Level;
using ks::Logger;

TEST(Logger, RootLevelFiltersRecordsForEveryLogger)
{
    // Sets the root level to WARNING for the capture's lifetime, so INFO records from any logger
    // are dropped before reaching listeners.
    ks::testing::LogCapture capture(Level::WARNING);
    Logger::get("A").info("dropped");
    Logger::get("A").warning("kept");
    Logger::get("B").severe("also kept");
    EXPECT_EQ(capture.lines("A"), std::vector<std::string>{"WARNING: kept"});
    EXPECT_EQ(capture.lines("B"), std::vector<std::string>{"SEVERE: also kept"});
    EXPECT_FALSE(Logger::get("A").isLoggable(Level::INFO));
    EXPECT_TRUE(Logger::get("A").isLoggable(Level::SEVERE));
    // get returns the same instance for the same name, so per-logger state is shared by every
    // caller.
    EXPECT_EQ(&Logger::get("A"), &Logger::get("A"));
}

TEST(Logger, LevelsCarryTheirValues)
{
    const std::pair<Level, int> cases[] = {
        {Level::FINEST, 300}, {Level::FINER, 400},   {Level::FINE, 500},    {Level::CONFIG, 700},
        {Level::INFO, 800},   {Level::WARNING, 900}, {Level::SEVERE, 1000},
    };
    for (const auto& [level, value] : cases)
        EXPECT_EQ(level.value, value) << level.name;
    // Levels compare by value: CONFIG is 700 and INFO is 800.
    EXPECT_LT(Level::CONFIG, Level::INFO);
}

TEST(Logger, RecordCarriesTheAttachedFailure)
{
    ks::testing::LogCapture capture;
    // The third argument is the stack trace, stored verbatim; the exception's what() becomes
    // errorText.
    Logger::get("C").severe("boom", std::make_exception_ptr(std::runtime_error("why")), "#0 f");
    const auto records = capture.recordsOf("C");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].errorText, "why");
    EXPECT_EQ(records[0].stackTrace, "#0 f");
}

TEST(Logger, DescribeExceptionPrefersTheKitsOwnTextForm)
{
    // A ks::Exception subclass with its own toString, used to show that describeException prefers
    // that override over message().
    struct Refused : ks::Exception
    {
        using ks::Exception::Exception;
        std::string toString() const override { return "Refused: " + message(); }
    };
    // ks::Exception values give toString ("Exception: plain" for the base class), std::exception
    // gives what(), any other thrown type gives "unknown exception", and a null pointer gives an
    // empty string.
    const std::pair<std::exception_ptr, std::string> cases[] = {
        {std::make_exception_ptr(Refused("no")), "Refused: no"},
        {std::make_exception_ptr(ks::Exception("plain")), "Exception: plain"},
        {std::make_exception_ptr(std::runtime_error("why")), "why"},
        {std::make_exception_ptr(42), "unknown exception"},
        {nullptr, ""},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(ks::describeException(error), text);
}

TEST(Logger, ListenersSeeRecordsFromOtherThreads)
{
    ks::testing::LogCapture capture;
    // Joining before reading guarantees the record from the other thread has been emitted.
    std::thread([] { Logger::get("T").info("from a thread"); }).join();
    EXPECT_EQ(capture.lines("T"), std::vector<std::string>{"INFO: from a thread"});
}

TEST(Uncaught, DefaultsToASevereRecordAndCanBeReplaced)
{
    ks::testing::LogCapture capture;
    ks::reportUncaught(std::make_exception_ptr(std::runtime_error("lost")));
    EXPECT_EQ(capture.lines("Uncaught"), std::vector<std::string>{"SEVERE: lost"});

    std::string seen;
    // setUncaughtHandler returns the handler it replaced, so the test can put the default back.
    auto previous = ks::setUncaughtHandler([&](std::exception_ptr e) { seen = ks::describeException(e); });
    ks::reportUncaught(std::make_exception_ptr(std::runtime_error("caught")));
    // Restored before the expectations so a failing check cannot leave the capturing lambda
    // installed for later tests.
    ks::setUncaughtHandler(previous);
    EXPECT_EQ(seen, "caught");
    // Still one line: the replacement handler took the second report and the log got nothing from
    // it.
    EXPECT_EQ(capture.lines("Uncaught").size(), 1u);
}

TEST(Uncaught, AFailingHandlerFallsBackToTheLog)
{
    ks::testing::LogCapture capture;
    auto previous = ks::setUncaughtHandler([](std::exception_ptr) { throw std::runtime_error("handler failed"); });
    ks::reportUncaught(std::make_exception_ptr(std::runtime_error("lost")));
    ks::setUncaughtHandler(previous);
    // The log records the original failure ("lost"), not the handler's own exception.
    EXPECT_EQ(capture.lines("Uncaught"), std::vector<std::string>{"SEVERE: lost"});
}
