/*
 * Reports each uncaught error: redacts its text and stack trace, writes them to debug output and
 * to a settable error stream, then builds and sends a crash mail from the user-interface thread.
 * report may run on any thread; off that thread it queues the mail onto the application object's
 * event loop. Each step is wrapped so that a failure is written as one line instead of escaping.
 * One mutex guards the stream pointer and every write to it, so setErrorStream and concurrent
 * reports do not interleave.
 */
#include "pkg_simple_runner/services/crash_mailer.h"

#include "pkg_simple_runner/services/feedback_mail.h"
#include "pkg_simple_runner/vo/feedback_data.h"
#include "pkg_simple_runner/vo/worker_error.h"

#include "pkg_core/vo/ks_build_version.h"
#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_state_management/extensions/read_context.h"

#include "ks_platform/logger.h"
#include "ks_platform/secrets.h"
#include "ks_platform/uncaught.h"
#include "ks_platform_qt/ks_application.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

#include <iostream>
#include <memory>
#include <mutex>

namespace ks
{
namespace
{

std::mutex g_streamMutex;
std::ostream* g_errorStream = &std::cerr;

void writeLines(const std::string& first, const std::string* second = nullptr) noexcept
{
    try {
        // Held for both lines, so a text and its stack trace stay together when several threads
        // report at once.
        std::lock_guard lock(g_streamMutex);
        *g_errorStream << first << '\n';
        if (second)
            *g_errorStream << *second << '\n';
        g_errorStream->flush();
    } catch (...) {
        // Nowhere left to tell.
    }
}

void mail(const std::string& error, const std::string& stackTrace) noexcept
{
    try {
        // Read through the navigator: before it exists this fails, and that failure is the one line
        // written below, with no mail; the error itself is on the error stream already.
        const auto data = read<FeedbackData>(navigatorKey.data());
        const auto buildVersion = read<KSBuildVersion>(navigatorKey.data());
        MailMessage message = FeedbackMail::crashMessage(*data, *buildVersion, FeedbackMail::logHeader(*buildVersion),
                                                         error, stackTrace);
        // The send is asynchronous; its outcome is only logged to debug output.
        FeedbackMail::send(std::move(message), [](AsyncResult<SendReport> outcome) {
            if (outcome.hasError()) {
                const std::string reason = describeException(outcome.error());
                qDebug().noquote() << QString::fromStdString("Message not sent: " + reason);
                qDebug().noquote() << QString::fromStdString(reason);
            } else {
                qDebug().noquote() << QString::fromStdString(outcome.value().toString());
            }
        });
    } catch (...) {
        writeLines(describeException(std::current_exception()));
    }
}

} // namespace

void CrashMailer::install()
{
    setUncaughtHandler(&CrashMailer::report);
}

void CrashMailer::report(std::exception_ptr error) noexcept
{
    try {
        // Printed and mailed alike, so cleaned of the process's secrets once, here.
        const WorkerError details = WorkerError::fromException(error);
        // Without a stack trace the literal "null" is used; trailing newlines are trimmed so each
        // written line ends with exactly one.
        std::string stackTrace = Secrets::redact(details.hasStackTrace() ? details.stackTrace() : std::string("null"));
        while (!stackTrace.empty() && stackTrace.back() == '\n')
            stackTrace.pop_back();
        const std::string text = Secrets::redact(details.toString());

        qDebug().noquote() << QString::fromStdString(text + "\n" + stackTrace);
        writeLines(text, &stackTrace);

        QCoreApplication* app = QCoreApplication::instance();
        // Without an application there is no event loop to send the mail or to queue it onto.
        if (!app) {
            writeLines("No crash mail: the application is not running.");
            return;
        }
        // Off the user-interface thread the lambda is queued to the application object and runs on
        // its thread; the strings are captured by value because this call's locals end first.
        if (KSApplication::isUiThread())
            mail(text, stackTrace);
        else
            QMetaObject::invokeMethod(
                app, [text, stackTrace] { mail(text, stackTrace); }, Qt::QueuedConnection);
    } catch (...) {
        // A failure inside report itself becomes one line on the error stream.
        writeLines(describeException(std::current_exception()));
    }
}

std::ostream* CrashMailer::setErrorStream(std::ostream* stream)
{
    std::lock_guard lock(g_streamMutex);
    std::ostream* previous = g_errorStream;
    // A null stream restores std::cerr, so the pointer is never null when written.
    g_errorStream = stream ? stream : &std::cerr;
    return previous;
}

} // namespace ks
