/*
 * Starts a runner application's window. The SimpleRunnerStartUp steps set up logging, the licence
 * list and the route map, and runSimpleRunner calls them in that order. runSimpleRunner then
 * checks the required local services. If one is missing, it shows the failed-application screen.
 * Otherwise it wraps the inputs in shared pointers, attaches the provider list to the window and
 * sets the wrapped SimpleRunnerApp as the window's content. Both paths open the window only after
 * its content is set, through one lambda that runs beforeShow first.
 */
#include "pkg_simple_runner/application/simple_runner.h"

#include "pkg_simple_runner/pages/empty_page.h"
#include "pkg_simple_runner/pages/simple_runner_page.h"
#include "pkg_simple_runner/providers/busy_provider.h"
#include "pkg_simple_runner/providers/can_forward_to_provider.h"
#include "pkg_simple_runner/providers/my_form_is_valid_provider.h"
#include "pkg_simple_runner/providers/queue_provider.h"
#include "pkg_simple_runner/services/crash_mailer.h"

#include "pkg_application_scaffold/models/ks_scaffold_model.h"
#include "pkg_dark_mode/models/ks_dark_mode_model.h"
#include "pkg_local_services/exceptions/local_service_not_present_exception.h"
#include "pkg_locale/models/ks_locale_model.h"
#include "pkg_sql_socket_connection/sql_application_ports.h"
#include "pkg_state_management/ks_multi_provider.h"
#include "pkg_themes/models/ks_theme_model.h"
#include "pkg_widgets/application/ks_failed_application.h"

#include "ks_platform/date_time.h"
#include "ks_platform/event_bus.h"
#include "ks_platform/exception.h"
#include "ks_platform/service_locator.h"
#include "ks_platform_qt/ks_application.h"
#include "ks_platform_qt/license_registry.h"

#include <QApplication>
#include <QDebug>

#include <algorithm>
#include <mutex>
#include <optional>

namespace ks
{
namespace
{

// Drops every Qt message whatever its type; initLogging installs it as the process's handler.
void discardDebugOutput(QtMsgType, const QMessageLogContext&, const QString&) { }

} // namespace

SimpleRunnerSettings::SimpleRunnerSettings(
    QString title, KSBuildVersion buildVersion, FeedbackData feedbackData, RouteMap::Builder form, Worker worker)
    : title(std::move(title))
    , buildVersion(std::move(buildVersion))
    , feedbackData(std::move(feedbackData))
    , form(std::move(form))
    , worker(std::move(worker))
{ }

void SimpleRunnerStartUp::initLogging()
{
    // The set-up of the process: a later one (the frame's after the application's, or a test's)
    // takes the place of the one before, so that every record is handed on once.
    static std::mutex mutex;
    // The id of the listener the last call registered, kept so the next call can remove it; the
    // mutex serialises calls made on different threads.
    static std::optional<Logger::ListenerId> listener;
    const std::lock_guard lock(mutex);
    qInstallMessageHandler(discardDebugOutput);
    Logger::setRootLevel(Level::WARNING);
    // Removing the old listener before adding the new one keeps a single listener, so no record is
    // formatted twice.
    if (listener)
        Logger::unlisten(*listener);
    listener = Logger::listen([](const LogRecord& record) {
        if (record.loggerName == "KSLogViewer")
            return;
        qDebug().noquote() << QString::fromStdString(formatLogLine(record));
    });
}

std::string SimpleRunnerStartUp::formatLogLine(const LogRecord& record)
{
    // The record time is truncated to whole microseconds before it becomes a DateTime.
    const auto micros = std::chrono::time_point_cast<std::chrono::microseconds>(record.time);
    std::string time = DateTime(DateTime::TimePoint(micros.time_since_epoch())).toIso8601String();
    // Only the first 'T' is replaced; a time text without one is kept as it is.
    if (const auto t = time.find('T'); t != std::string::npos)
        time[t] = ' ';
    // A record at level WARNING from logger "db" with message "x" gives "WARNING: <time>: db:x",
    // with no space after the logger's colon.
    return std::string(record.level.name) + ": " + time + ": " + record.loggerName + ":" + record.message;
}

QString SimpleRunnerStartUp::licenseYear(const KSBuildVersion& buildVersion)
{
    // Empty words are skipped, so runs of spaces do not shift the second word. A build text with
    // fewer than two words gives an empty year. A second word without '-' is returned whole,
    // because section returns the whole string when the separator is absent.
    const QStringList words = QString::fromStdString(buildVersion.build()).split(' ', Qt::SkipEmptyParts);
    const QString date = words.size() > 1 ? words.at(1) : QString();
    return date.section('-', 0, 0);
}

void SimpleRunnerStartUp::initLicense(const QString& title, const KSBuildVersion& buildVersion)
{
    // The entry is matched against the listed ones by equality. So a second call with the same
    // title and year adds no duplicate.
    LicenseEntry own{{title},
                     QStringLiteral("Copyright © %1 Kestrane. All rights reserved.").arg(licenseYear(buildVersion))};
    const auto& listed = LicenseRegistry::licenses();
    if (std::find(listed.begin(), listed.end(), own) == listed.end())
        LicenseRegistry::addLicense(std::move(own));
    // Then what the program ships and links, when it embeds their notices.
    LicenseRegistry::addBundledNotices();
}

RouteMap SimpleRunnerStartUp::initRoutes(const RouteMap& routes,
                                         const QString& title,
                                         const RouteMap::Builder& form,
                                         const FormParametersReader& readForm)
{
    // A copy, so the caller's map is left unchanged.
    RouteMap map = routes;
    // The lambdas capture title, form and readForm by value, so the pages built later still have
    // them after this call returns.
    map.set("/runner",
            [title, form, readForm](QWidget*) -> QWidget* { return new SimpleRunnerPage(title, form, readForm); });
    map.set("/empty", [title](QWidget*) -> QWidget* { return new EmptyPage(title); });
    return map;
}

namespace detail
{

// Takes the inputs by value. The references below into `inputs` and the `open` lambda's captures
// stay valid only until this function returns.
std::unique_ptr<SimpleRunnerWindow> runSimpleRunner(SimpleRunnerInputs inputs)
{
    // A plain QApplication never runs the microtasks: a run would end with an empty report.
    if (!qobject_cast<KSApplication*>(QCoreApplication::instance()))
        throw Exception("simpleRunner needs a KSApplication as the application object (a plain QApplication "
                        "never runs the microtasks the frame relies on): make the KSApplication first");
    const SimpleRunnerSettings& settings = inputs.settings;

    CrashMailer::install();
    // The colour tables are not built here: nothing the login page shows looks a colour name up,
    // and the first lookup builds them.
    SimpleRunnerStartUp::initLogging();
    SimpleRunnerStartUp::initLicense(settings.title, settings.buildVersion);

    // Shown once its content is built, so that what must end before the window opens can go on
    // while the content is being built.
    auto window = std::make_unique<SimpleRunnerWindow>(settings.title);
    // Captures settings and window by reference, so it must run before this function returns; each
    // return path calls it just before returning.
    const auto open = [&settings, &window] {
        if (settings.beforeShow)
            settings.beforeShow();
        window->open();
    };

    // Copied before the service check; only the success path uses it.
    const ApplicationWrapperBuilder wrapper = settings.applicationWrapper;
    // When serviceFor is set, it is passed to the check with the required services; otherwise the
    // check runs with its default.
    try {
        if (settings.serviceFor)
            LocalServices::require(inputs.localServices, settings.serviceFor);
        else
            LocalServices::require(inputs.localServices);
    } catch (const LocalServiceNotPresentException& missing) {
        // The failure screen shows the exception's message. Returning here means no provider list
        // is attached and no root is made.
        window->setContent(new KSFailedApplication(settings.title, QString::fromStdString(missing.message())));
        open();
        return window;
    }

    const auto application = inputs.application;
    // Each value is copied once into a shared pointer that its provider's factory captures, so
    // every call of that factory returns the same object.
    const auto feedbackData = std::make_shared<FeedbackData>(settings.feedbackData);
    const auto localServices = std::make_shared<std::vector<LocalService>>(inputs.localServices);
    const auto headerBuilder = std::make_shared<HeaderWidgetsBuilder>(settings.headerBuilder);
    const auto footerBuilder = std::make_shared<FooterWidgetsBuilder>(inputs.footerBuilder);
    const auto buildVersion = std::make_shared<KSBuildVersion>(settings.buildVersion);
    const auto worker = std::make_shared<Worker>(settings.worker);
    const auto routes = std::make_shared<RouteMap>(
        SimpleRunnerStartUp::initRoutes(inputs.routes, settings.title, settings.form, inputs.readForm));

    // Attached to the window before the root becomes its content, so the root finds the providers
    // when it first reads them.
    KSMultiProvider(
        {
            KSProvider<IApplication>([application](QObject*) { return application; }, false),
            KSProvider<FeedbackData>([feedbackData](QObject*) { return feedbackData; }, false),
            KSProvider<QueueProvider>([](QObject*) { return std::make_shared<QueueProvider>(); }, true),
            KSProvider<BusyProvider>([](QObject*) { return std::make_shared<BusyProvider>(); }, true),
            KSProvider<SqlApplicationPorts>(
                [](QObject*) { return std::make_shared<SqlApplicationPorts>(SqlApplicationPorts::example); }, false),
            KSProvider<std::vector<LocalService>>([localServices](QObject*) { return localServices; }, false),
            KSProvider<HeaderWidgetsBuilder>([headerBuilder](QObject*) { return headerBuilder; }, false),
            KSProvider<FooterWidgetsBuilder>([footerBuilder](QObject*) { return footerBuilder; }, false),
            KSProvider<MyFormIsValidProvider>([](QObject*) { return std::make_shared<MyFormIsValidProvider>(); }, true),
            KSProvider<CanForwardToProvider>([](QObject*) { return std::make_shared<CanForwardToProvider>(); }, true),
            inputs.formParameters,
            KSProvider<KSLocaleModel>(
                [](QObject*) {
                    // The locale is initialised inside the factory, before any reader receives the
                    // model.
                    auto model = std::make_shared<KSLocaleModel>();
                    model->initLocale();
                    return model;
                },
                true),
            KSProvider<KSScaffoldModel>([](QObject*) { return std::make_shared<KSScaffoldModel>(); }, true),
            KSProvider<KSDarkModeModel>(
                [](QObject*) {
                    // The stored dark-mode setting is loaded before the model is handed out.
                    auto model = std::make_shared<KSDarkModeModel>();
                    model->load();
                    return model;
                },
                true),
            // The object the application registered: a theme switched through the
            // locator (the session's customer) is the one the window shows.
            KSProvider<KSThemeModel>([](QObject*) { return ServiceLocator::instance().get<KSThemeModel>(); }, false),
            KSProvider<KSBuildVersion>([buildVersion](QObject*) { return buildVersion; }, false),
            KSProvider<EventBus>([](QObject*) { return std::make_shared<EventBus>(); }, false),
            KSProvider<Worker>([worker](QObject*) { return worker; }, false),
            KSProvider<RouteMap>([routes](QObject*) { return routes; }, false),
        })
        .attachTo(window.get());

    // Made in the same step as the locale model above, so the navigator exists when that model
    // decides the start-up locale.
    auto* root = new SimpleRunnerApp(settings.title, inputs.delegates, "/sample", settings.localTools);
    // wrap() yields a function that is applied to the root. Its result, not necessarily the root
    // itself, becomes the window's content.
    window->setContent(wrapper.wrap()(root));
    // Opened only now, after the content is set, as on the failure path.
    open();
    return window;
}

} // namespace detail

} // namespace ks
