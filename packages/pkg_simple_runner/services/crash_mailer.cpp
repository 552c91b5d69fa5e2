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
        std::lock_guard lock(g_streamMutex);
        *g_errorStream << first << '\n';
        if (second)
            *g_errorStream << *second << '\n';
        g_errorStream->flush();
    } catch (...) {
        // Nowhere left to tell.
    }
}

// Where a crash mail goes and which build it names.
struct Addressing
{
    std::shared_ptr<const FeedbackData> feedbackData;
    std::shared_ptr<const KSBuildVersion> buildVersion;
};

void mail(const std::string& error,
          const std::string& stackTrace,
          const std::shared_ptr<const Addressing>& installed) noexcept
{
    try {
        // The window's own once its navigator exists; until then those of the start, when given.
        const Addressing to = navigatorKey || !installed
            ? Addressing{read<FeedbackData>(navigatorKey.data()), read<KSBuildVersion>(navigatorKey.data())}
            : *installed;
        const FeedbackData& data = *to.feedbackData;
        const KSBuildVersion& buildVersion = *to.buildVersion;
        MailMessage message
            = FeedbackMail::crashMessage(data, buildVersion, FeedbackMail::logHeader(buildVersion), error, stackTrace);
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

void reportWith(std::exception_ptr error, std::shared_ptr<const Addressing> installed) noexcept
{
    try {
        // Printed and mailed alike, so cleaned of the process's secrets once, here.
        const WorkerError details = WorkerError::fromException(error);
        std::string stackTrace = Secrets::redact(details.hasStackTrace() ? details.stackTrace() : std::string("null"));
        while (!stackTrace.empty() && stackTrace.back() == '\n')
            stackTrace.pop_back();
        const std::string text = Secrets::redact(details.toString());

        qDebug().noquote() << QString::fromStdString(text + "\n" + stackTrace);
        writeLines(text, &stackTrace);

        QCoreApplication* app = QCoreApplication::instance();
        if (!app) {
            writeLines("No crash mail: the application is not running.");
            return;
        }
        if (KSApplication::isUiThread())
            mail(text, stackTrace, installed);
        else
            QMetaObject::invokeMethod(
                app, [text, stackTrace, installed] { mail(text, stackTrace, installed); }, Qt::QueuedConnection);
    } catch (...) {
        writeLines(describeException(std::current_exception()));
    }
}

} // namespace

void CrashMailer::install(FeedbackData feedbackData, KSBuildVersion buildVersion)
{
    const auto installed = std::make_shared<const Addressing>(
        Addressing{std::make_shared<const FeedbackData>(std::move(feedbackData)),
                   std::make_shared<const KSBuildVersion>(std::move(buildVersion))});
    setUncaughtHandler([installed](std::exception_ptr error) { reportWith(error, installed); });
}

void CrashMailer::report(std::exception_ptr error) noexcept
{
    reportWith(error, nullptr);
}

std::ostream* CrashMailer::setErrorStream(std::ostream* stream)
{
    std::lock_guard lock(g_streamMutex);
    std::ostream* previous = g_errorStream;
    g_errorStream = stream ? stream : &std::cerr;
    return previous;
}

} // namespace ks
