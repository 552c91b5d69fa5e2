#pragma once

#include <stdexcept>
#include <string>

namespace ks
{

// The base of the system's failures: a message, and the stack trace of the throw site when one
// was captured. what() is the message; toString() is the text form shown in logs and reports.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const std::string& message);
    Exception(const std::string& message, std::string stackTrace);

    // Makes an exception whose stack trace is the caller's.
    static Exception withStackTrace(const std::string& message);

    std::string message() const { return what(); }
    const std::string& stackTrace() const { return m_stackTrace; }

    // "Exception: <message>" unless a subclass has its own form.
    virtual std::string toString() const;

private:
    std::string m_stackTrace;
};

} // namespace ks
