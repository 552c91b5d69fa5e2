#pragma once

#include "pkg_simple_runner/application/simple_runner_app.h"
#include "pkg_simple_runner/application/simple_runner_window.h"
#include "pkg_simple_runner/navigation/route_map.h"
#include "pkg_simple_runner/providers/form_parameters_reader.h"
#include "pkg_simple_runner/vo/application_wrapper_builder.h"
#include "pkg_simple_runner/vo/feedback_data.h"
#include "pkg_simple_runner/vo/footer_widgets_builder.h"
#include "pkg_simple_runner/vo/header_widgets_builder.h"
#include "pkg_simple_runner/vo/worker.h"

#include "pkg_core/interfaces/i_application.h"
#include "pkg_core/vo/ks_build_version.h"
#include "pkg_local_services/enums/local_service.h"
#include "pkg_local_services/local_services.h"
#include "pkg_state_management/ks_provider.h"

#include "ks_platform/logger.h"
#include "ks_platform_qt/localizations.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ks
{

// What an application hands the frame beside the inputs of simpleRunner: its title, build
// version, feedback addresses, form view and worker, and the settings with frame defaults.
class SimpleRunnerSettings
{
public:
    SimpleRunnerSettings(
        QString title, KSBuildVersion buildVersion, FeedbackData feedbackData, RouteMap::Builder form, Worker worker);

    QString title;
    KSBuildVersion buildVersion;
    FeedbackData feedbackData;
    // The form view that "/runner" shows above the worker runner.
    RouteMap::Builder form;
    Worker worker;
    // An empty box unless the application places a view of its own in the header.
    HeaderWidgetsBuilder headerBuilder;
    // Applied to the root before it runs; the root unchanged unless set.
    ApplicationWrapperBuilder applicationWrapper;
    // The local tools the root asks and the services that check the required ones; the
    // process's own unless set (tests).
    SimpleRunnerApp::LocalTools localTools;
    LocalServices::ServiceFor serviceFor;
    // Runs once the window's content is built, just before the window is shown: what must have
    // ended before the window opens (the application's start-up request to its back-end), so
    // that it can go on while the window is being built. Nothing unless set.
    std::function<void()> beforeShow;
};

namespace detail
{

struct SimpleRunnerInputs
{
    std::shared_ptr<IApplication> application;
    FooterWidgetsBuilder::Builder footerBuilder;
    std::vector<LocalService> localServices;
    Localizations::Delegates delegates;
    KSProviderBase formParameters;
    FormParametersReader readForm;
    RouteMap routes;
    SimpleRunnerSettings settings;
};

std::unique_ptr<SimpleRunnerWindow> runSimpleRunner(SimpleRunnerInputs inputs);

} // namespace detail

// The frame's start-up steps, one function each.
class SimpleRunnerStartUp
{
public:
    // Qt's debug output is discarded, the root level becomes WARNING, and every record but those
    // of the logger "KSLogViewer" is formatted (formatLogLine) and handed to the discarded debug
    // output. A second call replaces the set-up of the first instead of adding to it.
    static void initLogging();
    // "<LEVEL>: <yyyy-mm-dd hh:mm:ss.uuuuuu>: <logger>:<message>".
    static std::string formatLogLine(const LogRecord& record);

    // Adds the application's copyright notice, with the build's year, to the licence list, then the
    // third-party notices the program embeds; an entry listed already is not added again.
    static void initLicense(const QString& title, const KSBuildVersion& buildVersion);
    // The year of the build: the part before the first "-" of the second word of its build text.
    static QString licenseYear(const KSBuildVersion& buildVersion);

    // The route map: the application's routes, then "/runner" (the runner page with `form`) and
    // "/empty"; a frame route replaces an application route of the same name.
    static RouteMap initRoutes(const RouteMap& routes,
                               const QString& title,
                               const RouteMap::Builder& form,
                               const FormParametersReader& readForm);
};

// Starts the application's window: installs the crash mailer, builds the colour tables, sets up
// logging and the licence entry, opens the window, checks the required local tools and, when
// none is missing, builds the provider tree and runs the root (else the failed-application
// screen). Called once per process, on the user-interface thread, with the application object
// (KSApplication) made. The window lives as long as the returned object.
template <class P>
std::unique_ptr<SimpleRunnerWindow> simpleRunner(std::shared_ptr<IApplication> application,
                                                 FooterWidgetsBuilder::Builder footerBuilder,
                                                 std::vector<LocalService> localServices,
                                                 Localizations::Delegates delegates,
                                                 std::shared_ptr<P> formParameters,
                                                 RouteMap routes,
                                                 SimpleRunnerSettings settings)
{
    return detail::runSimpleRunner(detail::SimpleRunnerInputs{
        std::move(application), std::move(footerBuilder), std::move(localServices), std::move(delegates),
        KSProvider<P>([formParameters](QObject*) { return formParameters; }, false), formParametersReader<P>(),
        std::move(routes), std::move(settings)});
}

} // namespace ks
