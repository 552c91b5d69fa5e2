/*
 * Turns a job's calls into the messages its SendPort carries to the runner: log entries of a set
 * severity, main or step progress, trail steps and errors. Each helper builds a message and sends
 * it. sendException chooses between one ExceptionEvent and a series of plain error entries, and
 * catches whatever goes wrong along the way.
 */
#include "pkg_simple_runner/extensions/send_port_extension.h"

#include "pkg_simple_runner/events/exception_event.h"
#include "pkg_simple_runner/events/progress_event.h"

#include "ks_platform/string_util.h"

#include <vector>

namespace ks
{

void sendError(const SendPort& port, const std::string& text, bool bold)
{
    port.send(KSLogInfo(ErrorSeverity::error, text, bold));
}

void sendWarning(const SendPort& port, const std::string& text)
{
    port.send(KSLogInfo(ErrorSeverity::warning, text, true));
}

void sendProgress(const SendPort& port, int current, int total)
{
    port.send(ProgressEvent(current, total, false));
}

void sendProgressSecondary(const SendPort& port, int current, int total)
{
    port.send(ProgressEvent(current, total, true));
}

void sendProgressMessage(const SendPort& port, const std::string& text)
{
    // The counts 0 of 0 on the secondary bar go with the name, so the step progress starts afresh
    // for each named item.
    port.send(ProgressEvent(0, 0, true, text));
}

void sendBreadCrumb(const SendPort& port, const std::string& text)
{
    port.send(BreadCrumbItem{text, std::nullopt});
}

void sendException(const SendPort& port, const WorkerError& error)
{
    // Declared outside the try, so stack lines that were already split still reach the fallback
    // when sending the event throws.
    std::vector<std::string> stackLines;
    try {
        if (error.isException() && error.hasStackTrace()) {
            stackLines = splitLines(error.stackTrace());
            port.send(ExceptionEvent(error));
            return;
        }
    } catch (...) {
        // Falls back to the lines below: this helper never fails towards its caller.
    }
    try {
        // The text form comes first and any stack lines follow. A text of two lines gives two
        // entries, each a non-bold error.
        std::vector<std::string> lines = splitLines(error.toString());
        lines.insert(lines.end(), stackLines.begin(), stackLines.end());
        for (const auto& line : lines)
            sendError(port, line);
    } catch (...) { }
}

void sendException(const SendPort& port, std::exception_ptr error)
{
    sendException(port, WorkerError::fromException(error));
}

void sendException(const SendPort& port, const std::exception& error)
{
    sendException(port, WorkerError::fromException(error));
}

} // namespace ks
