#pragma once

#include "pkg_simple_runner/services/receive_port.h"

#include <QTest>

#include <chrono>
#include <string>
#include <vector>

namespace ks::testing
{

// One port message as a line that a test can compare: "text: <t>", "log: <severity> <bold?>
// <message>", "progress: <current>/<total> <secondary?> <message?>", "crumb: <label>",
// "event: <type>".
std::string describe(const PortMessage& message);

// A receive port that records what reaches it, in order, with the outcomes of runs as
// "completed" and "failed: <text form>".
class PortRecorder
{
public:
    PortRecorder();

    ReceivePort& port() { return *m_port; }
    SendPort sendPort() const { return m_port->sendPort(); }
    const std::vector<std::string>& lines() const { return m_lines; }
    const std::vector<PortMessage>& messages() const { return m_messages; }

    void onCompleted() { m_lines.push_back("completed"); }
    void onFailed(const WorkerError& error);
    const std::vector<WorkerError>& failures() const { return m_failures; }

    // Lets the event loop run until `count` lines arrived (false after `timeout`).
    bool waitForLines(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Lets the event loop run for a while, for tests that expect nothing to arrive.
    static void settle(std::chrono::milliseconds duration = std::chrono::milliseconds(50));

    void destroyPort() { m_port.reset(); }

private:
    std::unique_ptr<ReceivePort> m_port;
    std::vector<std::string> m_lines;
    std::vector<PortMessage> m_messages;
    std::vector<WorkerError> m_failures;
};

} // namespace ks::testing
