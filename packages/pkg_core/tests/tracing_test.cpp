/*
 * Tests of the tracing mixin. A sample class and a class template log through trace and config,
 * and a LogCapture at a chosen level collects the records so their lines can be compared. trace
 * writes at INFO and config at CONFIG; each line starts with Class.method, taken from the caller's
 * signature, and any message follows in parentheses. The last test passes compiler-style
 * signatures straight to callerName to show that return types, namespaces, template arguments and
 * lambda suffixes are stripped.
 */
#include "pkg_core/mixins/ks_tracer_mixin.h"

#include "ks_testing/log_capture.h"

#include <gtest/gtest.h>

namespace sample
{

class SampleView : public ks::KSTracerMixin
{
public:
    void EB_UserLoggedIn() const { trace(logger()); }
    void onTap(int count) { trace(logger(), "count " + std::to_string(count)); }
    void fromLambda()
    {
        // Inside a lambda the logged name is still the enclosing method, because the lambda suffix
        // is dropped.
        auto handler = [](int) { trace(logger(), "inner"); };
        handler(1);
    }
    void configure() { config(logger(), "set up"); }

    // Static, so the capture-less lambda in fromLambda can call it.
    static const ks::Logger& logger() { return ks::Logger::get("SampleView"); }
};

// The test instantiates this template with an argument list that holds a comma, which checks that
// template arguments stay out of the logged class name.
template <class T>
struct Box : ks::KSTracerMixin
{
    void open() { trace(ks::Logger::get("Box")); }
};

} // namespace sample

TEST(KSTracerMixin, TraceNamesTheCallingClassAndMethodAtInfo)
{
    ks::testing::LogCapture capture(ks::Level::INFO);
    sample::SampleView view;
    view.EB_UserLoggedIn();
    view.onTap(3);
    view.fromLambda();
    sample::Box<std::pair<int, int>>().open();
    EXPECT_EQ(capture.lines("SampleView"),
              (std::vector<std::string>{"INFO: SampleView.EB_UserLoggedIn", "INFO: SampleView.onTap(count 3)",
                                        "INFO: SampleView.fromLambda(inner)"}));
    EXPECT_EQ(capture.lines("Box"), std::vector<std::string>{"INFO: Box.open"});
}

TEST(KSTracerMixin, TraceLogsNothingAboveInfoAndConfigUsesConfig)
{
    {
        // At WARNING nothing is captured: both trace and config log below that level.
        ks::testing::LogCapture capture(ks::Level::WARNING);
        sample::SampleView view;
        view.onTap(1);
        view.configure();
        EXPECT_TRUE(capture.records().empty());
    }
    {
        ks::testing::LogCapture capture(ks::Level::CONFIG);
        sample::SampleView().configure();
        EXPECT_EQ(capture.lines("SampleView"), std::vector<std::string>{"CONFIG: SampleView.configure(set up)"});
    }
    {
        // CONFIG is below INFO, so a capture from INFO drops config records.
        ks::testing::LogCapture capture(ks::Level::INFO);
        sample::SampleView().configure();
        EXPECT_TRUE(capture.records().empty());
    }
}

TEST(KSTracerMixin, CallerNameOfCompilerSignatures)
{
    // Each pair maps a signature to its expected name. Only the last class and the method survive,
    // an operator keeps its parentheses, and a free function gives just its own name.
    const std::pair<const char*, const char*> cases[] = {
        {"void korvel::LoginPageState::EB_UserLoggedIn()", "LoginPageState.EB_UserLoggedIn"},
        {"sample::View::View()", "View.View"},
        {"void sample::View::onTap(const std::map<int, std::__cxx11::basic_string<char> >&)", "View.onTap"},
        {"sample::View::onTap(const std::map<int, int>&)::<lambda(int)>", "View.onTap"},
        {"sample::View::onTap()::<lambda(auto:11)> [with auto:11 = int]", "View.onTap"},
        {"void sample::View::operator()() const &", "View.operator()"},
        {"static std::map<int, int> sample::View::stat(int (*)(int))", "View.stat"},
        {"void sample::Box<T>::get() const [with T = std::map<int, int>]", "Box.get"},
        {"void {anonymous}::Anon::m()", "Anon.m"},
        {"int main()", "main"},
    };
    for (const auto& [signature, name] : cases)
        EXPECT_EQ(ks::KSTracerMixin::callerName(signature), name) << signature;
}
