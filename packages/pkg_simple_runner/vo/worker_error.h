#pragma once

#include <exception>
#include <string>

namespace ks
{

// A failure as a plain value, so that it can cross from the background worker to the window:
// what was thrown, its message, its text form and the stack trace captured at the throw site
// (empty when none was captured).
class WorkerError
{
public:
    WorkerError() = default;
    WorkerError(std::string kind, std::string message, std::string text, std::string stackTrace, bool isException);

    // The value of whatever `error` holds: a ks::Exception with its own text form and stack
    // trace, another std::exception, a thrown text, or anything else. Never throws.
    static WorkerError fromException(std::exception_ptr error);
    static WorkerError fromException(const std::exception& error);

    // The unqualified type name of the thrown object ("Exception", "runtime_error", "string").
    const std::string& kind() const { return m_kind; }
    const std::string& message() const { return m_message; }
    const std::string& stackTrace() const { return m_stackTrace; }
    bool hasStackTrace() const { return !m_stackTrace.empty(); }
    // False when the thrown object was no exception at all (a text, a number, ...).
    bool isException() const { return m_isException; }

    // The text form of the thrown object.
    const std::string& toString() const { return m_text; }

    friend bool operator==(const WorkerError&, const WorkerError&) = default;

private:
    std::string m_kind;
    std::string m_message;
    std::string m_text;
    std::string m_stackTrace;
    bool m_isException = false;
};

} // namespace ks
