/*
 * Builds feedback and crash mails from FeedbackData and the build version, and sends them to an
 * SMTP server in the background. Both builders share the sender, recipients and subject, redact
 * every text they take, and give a plain and an HTML body. The server is a process-wide setting
 * behind a mutex, falling back to SmtpServer::relay(); send reads it once per call and runs the
 * exchange through runAsync with a stop token that the application's quit fires. failureOf turns a
 * send's error into a FeedbackFailure and the host to name.
 */
#include "pkg_simple_runner/services/feedback_mail.h"

#include "pkg_core_ui/utils/platform_util.h"

#include "ks_platform/exception.h"
#include "ks_platform/secrets.h"
#include "ks_platform/smtp_exception.h"
#include "ks_platform/stop_token.h"
#include "ks_platform/string_util.h"
#include "ks_platform_qt/run_async.h"

#include <QCoreApplication>

#include <mutex>
#include <sstream>

namespace ks
{
namespace
{

struct Settings
{
    std::mutex mutex;
    // Empty until setServer gives one; server() then falls back to the relay.
    std::optional<SmtpServer> server;
};

Settings& settings()
{
    // A function-local static, built on first use with thread-safe initialisation.
    static Settings instance;
    return instance;
}

// Ends the sends still running when the application quits, so that closing the window never
// waits for a slow relay; a send begun after the quit ends at once as well. Sends begun once the
// event loop runs again (an application that runs its loop more than once) go out as usual.
StopToken quitToken()
{
    static std::mutex mutex;
    static StopSource source;
    static std::once_flag connected;
    // Connected on the first call only, which send makes after checking that the application
    // exists.
    std::call_once(connected, [] {
        QCoreApplication* app = QCoreApplication::instance();
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [app] {
            std::lock_guard lock(mutex);
            // Stopped under the mutex, so no token is handed out halfway through.
            source.requestStop();
            // The reset is queued, so it runs only when the event loop handles events again; sends
            // begun in between get the stopped token and end at once.
            QMetaObject::invokeMethod(
                app,
                [] {
                    std::lock_guard lock(mutex);
                    // Later calls get a token of the fresh source, so their sends go out.
                    if (source.stopRequested())
                        source = StopSource();
                },
                Qt::QueuedConnection);
        });
    });
    std::lock_guard lock(mutex);
    return source.token();
}

// The last blank-separated word of the version text: "Version 0.0.12" gives "0.0.12".
std::string versionWord(const KSBuildVersion& buildVersion)
{
    // Splits at whitespace; an empty or blank version text gives an empty word.
    std::istringstream words(buildVersion.version());
    std::string word;
    std::string last;
    while (words >> word)
        last = word;
    return last;
}

// Escapes the five characters special in HTML text and attributes: "a<b" becomes "a&lt;b"; other
// bytes, UTF-8 included, pass unchanged.
std::string escapeHtml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Each line of `text` (split at "\n") as a paragraph, the paragraphs joined by "\n".
std::string paragraphs(const std::string& text)
{
    std::vector<std::string> out;
    // Each line is escaped on its own, since HTML would otherwise join the lines of an error or
    // trace into one.
    for (const std::string& line : splitLines(text))
        out.push_back("<p>" + escapeHtml(line) + "</p>");
    return joined(out, "\n");
}

MailMessage baseMessage(const FeedbackData& data, const KSBuildVersion& buildVersion)
{
    MailMessage message;
    // The sender from FeedbackData, paired with the build's name.
    message.from = {data.sender(), buildVersion.name()};
    message.recipients = {data.recipient()};
    message.ccRecipients = data.ccRecipients();
    message.subject = FeedbackMail::subject(buildVersion);
    return message;
}

} // namespace

std::string FeedbackMail::logHeader(const KSBuildVersion& buildVersion,
                                    const std::optional<std::string>& user,
                                    const std::string& host)
{
    // Example: name "App", version "Version 0.0.12", no user and host "h" give "App/0.0.12/--@h
    // (macos)".
    return buildVersion.name() + "/" + versionWord(buildVersion) + "/" + user.value_or("--") + "@" + host + " (macos)";
}

std::string FeedbackMail::logHeader(const KSBuildVersion& buildVersion)
{
    return logHeader(buildVersion, PlatformUtil::username(), PlatformUtil::localHostname());
}

std::string FeedbackMail::subject(const KSBuildVersion& buildVersion)
{
    // Example: "[FEEDBACK] App 0.0.12" for the build above.
    return "[FEEDBACK] " + buildVersion.name() + " " + versionWord(buildVersion);
}

MailMessage FeedbackMail::feedbackMessage(const FeedbackData& data,
                                          const KSBuildVersion& buildVersion,
                                          const std::string& header,
                                          const std::string& note,
                                          std::string screenshotPng)
{
    const std::string safeHeader = Secrets::redact(header);
    const std::string safeNote = Secrets::redact(note);
    MailMessage message = baseMessage(data, buildVersion);
    // Plain body with CRLF line ends: header, a blank line, then the note.
    message.text = safeHeader + "\r\n\r\n" + safeNote + "\r\n";
    // The img source names the content id that the attachment carries in angle brackets, so the
    // screenshot shows inline.
    message.html = "<p>" + escapeHtml(safeHeader) + "</p><p></p><p>" + escapeHtml(safeNote)
        + "</p><p></p><p><img src=\"cid:screenshot@1.0\" alt=\"screenshot\"/></p>";
    message.attachments.push_back(
        MailAttachment{std::move(screenshotPng), "image/png", "screenshot.png", "<screenshot@1.0>", "attachment"});
    return message;
}

MailMessage FeedbackMail::crashMessage(const FeedbackData& data,
                                       const KSBuildVersion& buildVersion,
                                       const std::string& header,
                                       const std::string& error,
                                       const std::string& stackTrace)
{
    const std::string safeHeader = Secrets::redact(header);
    const std::string safeError = Secrets::redact(error);
    const std::string safeStack = Secrets::redact(stackTrace);
    MailMessage message = baseMessage(data, buildVersion);
    // Header, a blank line, then the error and the stack trace, each ending in CRLF.
    message.text = safeHeader + "\r\n\r\n" + safeError + "\r\n" + safeStack + "\r\n";
    message.html = "<p>" + escapeHtml(safeHeader) + "</p><p></p>" + paragraphs(safeError) + "<p></p>"
        + paragraphs(safeStack) + "<p></p>";
    return message;
}

FeedbackMail::Failure FeedbackMail::failureOf(const std::exception_ptr& error)
{
    try {
        // Rethrown so the catch clauses can dispatch on the error's type.
        std::rethrow_exception(error);
    } catch (const SmtpException& e) {
        // The exception's own host when it names one, otherwise the configured server's.
        const QString host = QString::fromStdString(e.host().empty() ? server().host : e.host());
        switch (e.kind()) {
        case SmtpException::Kind::HostNotFound:
            return {FeedbackFailure::hostNotFound, host};
        case SmtpException::Kind::Connection:
            return {FeedbackFailure::noConnection, host};
        case SmtpException::Kind::Timeout:
            return {FeedbackFailure::timeout, host};
        case SmtpException::Kind::Security:
            return {FeedbackFailure::insecure, host};
        case SmtpException::Kind::Refused:
            return {FeedbackFailure::refused, host};
        case SmtpException::Kind::InvalidMessage:
            return {FeedbackFailure::badMessage, host};
        case SmtpException::Kind::Aborted:
            return {FeedbackFailure::cancelled, host};
        }
        // A kind the switch does not list is reported as other.
        return {FeedbackFailure::other, host};
    } catch (...) {
        // Any error that is not an SmtpException is other, naming the configured host.
        return {FeedbackFailure::other, QString::fromStdString(server().host)};
    }
}

SmtpServer FeedbackMail::server()
{
    std::lock_guard lock(settings().mutex);
    // Returns a copy under the lock; with no server set, the relay.
    return settings().server.value_or(SmtpServer::relay());
}

void FeedbackMail::setServer(std::optional<SmtpServer> server)
{
    std::lock_guard lock(settings().mutex);
    // Passing nullopt restores the relay default.
    settings().server = std::move(server);
}

void FeedbackMail::send(MailMessage message, std::function<void(AsyncResult<SendReport>)> onDone)
{
    // The application is the context of runAsync and the source of the quit token.
    if (!QCoreApplication::instance())
        throw Exception("Mails are sent only while the application runs.");
    // Read once: a later setServer does not redirect a send already begun.
    const SmtpServer relay = server();
    const StopToken stop = quitToken();
    // The message is moved into the task; onDone gets the SMTP sender's result or its error.
    runAsync(
        QCoreApplication::instance(),
        [relay, message = std::move(message), stop] { return SmtpSender(relay).send(message, stop); },
        std::move(onDone));
}

} // namespace ks
