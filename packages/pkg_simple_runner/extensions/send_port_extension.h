#pragma once

#include "pkg_simple_runner/vo/send_port.h"
#include "pkg_simple_runner/vo/worker_error.h"

#include <exception>
#include <string>

namespace ks
{

// The job's helpers on its port. Each sends one message (sendException: one or more), returns
// at once and never fails.

// An error entry; bold only when asked.
void sendError(const SendPort& port, const std::string& text, bool bold = false);
// A warning entry, always bold.
void sendWarning(const SendPort& port, const std::string& text);
// Main progress: item `current` of `total`.
void sendProgress(const SendPort& port, int current, int total);
// Progress within the current item.
void sendProgressSecondary(const SendPort& port, int current, int total);
// The name of what is being worked on; also resets the secondary counter (0 of 0).
void sendProgressMessage(const SendPort& port, const std::string& text);
// A step of the trail under the log.
void sendBreadCrumb(const SendPort& port, const std::string& text);

// An error with a captured stack trace goes as one ExceptionEvent; anything else (an exception
// without a stack trace, a refused back-end call, a thrown value that is no exception) goes as
// the lines of its text form, each an error entry, empty lines included.
void sendException(const SendPort& port, const WorkerError& error);
void sendException(const SendPort& port, std::exception_ptr error);
void sendException(const SendPort& port, const std::exception& error);

} // namespace ks
