/*
 * Checks that a captured stack trace starts with the frame of the function that captured it. It
 * also checks that ks::Exception carries a trace only when built through withStackTrace, and that
 * typeName strips namespace qualifiers, including those inside template arguments.
 */
#include "ks_platform/exception.h"
#include "ks_platform/stack_trace.h"
#include "ks_platform/type_name.h"

#include <gtest/gtest.h>

namespace outer::inner
{
struct Thing
{ };
template <class T>
struct Box
{ };
} // namespace outer::inner

// Kept out of line so that its own frame, not the test body's, is frame #0; inlined, captureHere
// could vanish from the first line of the trace.
__attribute__((noinline)) std::string captureHere()
{
    return ks::captureStackTrace();
}

TEST(StackTrace, NamesTheCallingFunctionFirst)
{
    const std::string trace = captureHere();
    ASSERT_FALSE(trace.empty());
    const std::string first = trace.substr(0, trace.find('\n'));
    EXPECT_NE(first.find("captureHere"), std::string::npos) << trace;
    // rfind from position 0 only matches at the start, so this checks that the first line begins
    // with "#0 ".
    EXPECT_EQ(first.rfind("#0 ", 0), 0u) << first;
}

TEST(StackTrace, ExceptionKeepsItsMessageAndOptionalTrace)
{
    const ks::Exception plain("plain");
    EXPECT_STREQ(plain.what(), "plain");
    EXPECT_EQ(plain.toString(), "Exception: plain");
    EXPECT_TRUE(plain.stackTrace().empty());
    EXPECT_FALSE(ks::Exception::withStackTrace("traced").stackTrace().empty());
}

TEST(TypeName, DropsEveryNamespaceQualifier)
{
    EXPECT_EQ(ks::typeName<outer::inner::Thing>(), "Thing");
    EXPECT_EQ(ks::typeName<outer::inner::Box<outer::inner::Thing>>(), "Box<Thing>");
    EXPECT_EQ(ks::typeName<int>(), "int");
}
