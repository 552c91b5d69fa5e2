#pragma once

#include "pkg_simple_runner/providers/form_parameters_provider.h"
#include "pkg_simple_runner/vo/worker.h"

#include "ks_platform/event_bus.h"

#include <QLocale>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ks
{
class BusyProvider;
class KSBuildVersion;
class MyFormIsValidProvider;
class QueueProvider;
class CanForwardToProvider;
class SimpleRunnerPageModel;
} // namespace ks

namespace ks::testing
{

// The build version the runner tests provide: "runner_test", version 1.2.3.
const KSBuildVersion& testBuildVersion();

// The form of a small test application: its validation fixes the output file and marks the form
// valid, and answers `answer`.
class TestForm : public FormParametersProvider
{
public:
    explicit TestForm(std::filesystem::path file);

    bool doValidate(QWidget* context) override;

    std::filesystem::path outputFile;
    bool answer = true;
    int validations = 0;
};

// The part of the frame's provider tree that a worker runner reads, in a window of its own, with the
// frame's texts in `locale`: event bus, build version, worker, form, queue, busy, form-valid and
// forward flags. context() is where a runner (or its controller) goes. Records the runner events
// fired on the bus as "BusyEvent", "ReadyEvent", "ClearEvent",
// "ProgressEvent c/t", ...
class RunnerHost
{
public:
    // A notice shown at the bottom of the window: "<text> (<ms> ms)" with " on #AARRGGBB" for a
    // background of its own.
    const std::vector<std::string>& notices() const;
    int noticeClears() const;

    RunnerHost(Worker worker, std::shared_ptr<TestForm> form, const QLocale& locale = QLocale("en_US"));
    ~RunnerHost();

    QWidget& window();
    // The toasts showing over the window (the exception notice among them).
    std::vector<QWidget*> toasts() const;
    QWidget& context() { return *m_context; }
    EventBus& bus() { return *m_bus; }
    const std::shared_ptr<EventBus>& busPointer() const { return m_bus; }
    const std::shared_ptr<TestForm>& form() const { return m_form; }
    const std::shared_ptr<QueueProvider>& queue() const { return m_queue; }
    const std::shared_ptr<BusyProvider>& busy() const { return m_busy; }
    const std::shared_ptr<MyFormIsValidProvider>& valid() const { return m_valid; }
    const std::shared_ptr<CanForwardToProvider>& canForward() const { return m_canForward; }
    const std::vector<std::string>& events() const { return m_events; }

    void setLocale(const QLocale& locale);

private:
    class Notices;

    std::unique_ptr<Notices> m_window;
    Notices* m_tree;
    QWidget* m_context;
    std::shared_ptr<EventBus> m_bus;
    std::shared_ptr<TestForm> m_form;
    std::shared_ptr<QueueProvider> m_queue;
    std::shared_ptr<BusyProvider> m_busy;
    std::shared_ptr<MyFormIsValidProvider> m_valid;
    std::shared_ptr<CanForwardToProvider> m_canForward;
    std::vector<EventBus::Subscription> m_subscriptions;
    std::vector<std::string> m_events;
};

// The process-wide log as lines "<severity> <plain|bold>: <message>" (severity error, warning or
// info), and the step trail's labels (a coloured step as "<label> #AARRGGBB").
std::vector<std::string> logLines();
std::vector<std::string> crumbLines();

// Empties the process-wide log and step trail at once.
void clearLog();

// Lets the event loop run until `condition` holds (false after `timeout`).
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Lets the event loop run for a while, for tests that expect nothing more to happen.
void settle(std::chrono::milliseconds duration = std::chrono::milliseconds(50));

// The runner page's model in the form of the progress card: "<current>/<total>
// <currentSecondary>/<totalSecondary> <message or ->".
std::string describe(const SimpleRunnerPageModel& model);

// Shortens the frame's delays for the life of the object; the defaults come back afterwards.
class FastTimings
{
public:
    FastTimings();
    ~FastTimings();
};

} // namespace ks::testing

namespace ks::testing
{

// Sets the time zone for the life of the object (the C library reads TZ only on tzset()).
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();

private:
    std::optional<std::string> m_previous;
};

// "<package>/<version>/<user>@<host> (macos)" for the test build version on this machine.
std::string expectedLogHeader();

} // namespace ks::testing
