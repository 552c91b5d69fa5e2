#pragma once

#include <exception>
#include <iosfwd>

namespace ks
{

// The handler of the errors the user interface reports (ks::reportUncaught): each error is
// written to the console's error stream and mailed to the maker at once, one mail per error,
// without asking the user. The mail is composed and sent from the user-interface thread; an error
// reported on another thread is written at once and handed there for its mail.
class CrashMailer
{
public:
    // Makes report() the process's handler of uncaught errors.
    static void install();

    // Debug output gets the error; the error stream gets its text and its stack trace ("null"
    // without one); then the FeedbackData and build version provided above the window's navigator
    // address a crash mail to the relay. When the mail cannot be composed (an error reported
    // before the navigator exists, or no FeedbackData provided) that failure is written to the
    // error stream as one line and no mail is sent. A send's outcome goes to debug output only.
    // Never throws.
    static void report(std::exception_ptr error) noexcept;

    // Where the error lines go (std::cerr unless set); returns the previous stream.
    static std::ostream* setErrorStream(std::ostream* stream);
};

} // namespace ks
