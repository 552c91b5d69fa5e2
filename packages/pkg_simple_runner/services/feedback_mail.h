#pragma once

#include "pkg_core/vo/ks_build_version.h"
#include "pkg_simple_runner/l10n/simple_runner_text.h"
#include "pkg_simple_runner/vo/feedback_data.h"

#include "ks_platform/mail_message.h"
#include "ks_platform/smtp_sender.h"
#include "ks_platform_qt/async_result.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace ks
{

// The feedback and crash mails: their common header line, subject and addresses, their bodies,
// the relay they go to, and the send itself.
class FeedbackMail
{
public:
    // "<package>/<version>/<user>@<host> (macos)", the version being the last word of the build
    // version's version text; without a user name "--" stands in its place.
    static std::string
    logHeader(const KSBuildVersion& buildVersion, const std::optional<std::string>& user, const std::string& host);
    // The header line of this process: the operating-system user and the local host name.
    static std::string logHeader(const KSBuildVersion& buildVersion);
    // "[FEEDBACK] <package> <version>".
    static std::string subject(const KSBuildVersion& buildVersion);

    // Both bodies leave out the process's secrets (the session id as "[session id]"), as every
    // mail does when it is sent.

    // The user's note with the screenshot as "screenshot.png", which the HTML body shows.
    static MailMessage feedbackMessage(const FeedbackData& data,
                                       const KSBuildVersion& buildVersion,
                                       const std::string& header,
                                       const std::string& note,
                                       std::string screenshotPng);
    // An error the user interface reported, with its stack trace ("null" when it has none).
    static MailMessage crashMessage(const FeedbackData& data,
                                    const KSBuildVersion& buildVersion,
                                    const std::string& header,
                                    const std::string& error,
                                    const std::string& stackTrace);

    // What stopped a send, for the user: the kind of failure and the relay's host it names (the
    // host of server() when the failure names none).
    struct Failure
    {
        FeedbackFailure failure;
        QString host;
    };
    static Failure failureOf(const std::exception_ptr& error);

    // The relay both mails go to: the build's, unless one was set (tests set their own).
    static SmtpServer server();
    static void setServer(std::optional<SmtpServer> server);

    // Sends `message` to the relay off the user-interface thread and hands the report or the
    // failure to `onDone` on the user-interface thread. A send still running when the application
    // quits is aborted. Call it on the user-interface thread, with an application object alive.
    static void send(MailMessage message, std::function<void(AsyncResult<SendReport>)> onDone);
};

} // namespace ks
