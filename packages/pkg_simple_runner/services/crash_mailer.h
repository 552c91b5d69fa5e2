#pragma once

#include "pkg_simple_runner/vo/feedback_data.h"

#include "pkg_core/vo/ks_build_version.h"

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
    // Makes report() the process's handler of uncaught errors. The addresses and the build version
    // given here serve the mails of errors reported before the window's navigator exists (while
    // the window is being built), so that no error of the start goes unmailed.
    static void install(FeedbackData feedbackData, KSBuildVersion buildVersion);

    // Debug output gets the error; the error stream gets its text and its stack trace ("null"
    // without one); then the FeedbackData and build version provided above the navigator (as the
    // installed handler, before the navigator exists: those given to install()) address a crash
    // mail to the relay. When the mail cannot be composed (no navigator and nothing installed, no
    // FeedbackData provided) that failure is written to the error stream as one line. A send's
    // outcome goes to debug output only. Never throws.
    static void report(std::exception_ptr error) noexcept;

    // Where the error lines go (std::cerr unless set); returns the previous stream.
    static std::ostream* setErrorStream(std::ostream* stream);
};

} // namespace ks
