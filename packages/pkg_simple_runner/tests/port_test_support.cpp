/*
 * Turns each message that reaches a receive port into a line a test can compare, and records the
 * messages, those lines and the outcomes of runs in the order they arrive. The constructor puts a
 * listener on the recorder's own port that appends to both m_messages and m_lines. lines()
 * therefore mixes port messages with "completed" and "failed" entries as they happened.
 * waitForLines and settle run the Qt event loop so that queued messages can arrive.
 */
#include "port_test_support.h"

#include "pkg_simple_runner/events/progress_event.h"

#include "ks_platform/type_name.h"

namespace ks::testing
{

std::string describe(const PortMessage& message)
{
    // One overload for each alternative a PortMessage can hold; std::visit picks the overload by
    // the type the variant holds.
    struct Visitor
    {
        std::string operator()(const std::string& text) const { return "text: " + text; }
        std::string operator()(const KSLogInfo& entry) const
        {
            return "log: " + toString(entry.severity()) + (entry.bold() ? " bold " : " plain ") + entry.message();
        }
        std::string operator()(const BreadCrumbItem& item) const { return "crumb: " + item.label; }
        std::string operator()(const PortEvent& portEvent) const
        {
            // Only progress events get their fields written out, for example current 2 of 5 on the
            // main bar with no message gives "progress: 2/5 main -". Any other event is described
            // by its type name alone.
            if (const auto* event = portEvent.as<ProgressEvent>()) {
                return "progress: " + std::to_string(event->current) + "/" + std::to_string(event->total)
                    + (event->secondary ? " secondary" : " main")
                    + (event->message ? " \"" + *event->message + "\"" : std::string(" -"));
            }
            return "event: " + unqualifiedTypeName(portEvent.type());
        }
    };
    return std::visit(Visitor{}, message);
}

PortRecorder::PortRecorder()
    : m_port(std::make_unique<ReceivePort>())
{
    // Every message both keeps the message and appends its described line, so messages() and the
    // port-message entries of lines() stay in the same order.
    m_port->listen([this](const PortMessage& message) {
        m_messages.push_back(message);
        m_lines.push_back(describe(message));
    });
}

void PortRecorder::onFailed(const WorkerError& error)
{
    m_failures.push_back(error);
    m_lines.push_back("failed: " + error.toString());
}

bool PortRecorder::waitForLines(std::size_t count, std::chrono::milliseconds timeout)
{
    // qWaitFor processes events until the predicate holds or the timeout passes, and returns
    // whether the predicate held.
    return QTest::qWaitFor([&] { return m_lines.size() >= count; }, static_cast<int>(timeout.count()));
}

void PortRecorder::settle(std::chrono::milliseconds duration)
{
    QTest::qWait(static_cast<int>(duration.count()));
}

} // namespace ks::testing
