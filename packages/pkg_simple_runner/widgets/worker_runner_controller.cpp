#include "pkg_simple_runner/widgets/worker_runner_controller.h"

#include "pkg_simple_runner/events/busy_event.h"
#include "pkg_simple_runner/events/clear_event.h"
#include "pkg_simple_runner/events/exception_event.h"
#include "pkg_simple_runner/events/form_clear_event.h"
#include "pkg_simple_runner/events/form_error_event.h"
#include "pkg_simple_runner/events/form_info_event.h"
#include "pkg_simple_runner/events/forward_to_event.h"
#include "pkg_simple_runner/events/ready_event.h"
#include "pkg_simple_runner/extensions/send_port_extension.h"
#include "pkg_simple_runner/l10n/simple_runner_text.h"
#include "pkg_simple_runner/models/worker_runner_model.h"
#include "pkg_simple_runner/navigation/navigate_to.h"
#include "pkg_simple_runner/providers/can_forward_to_provider.h"
#include "pkg_simple_runner/providers/queue_provider.h"
#include "pkg_simple_runner/services/background_worker.h"
#include "pkg_simple_runner/services/receive_port.h"
#include "pkg_simple_runner/vo/simple_runner_timings.h"
#include "pkg_simple_runner/vo/worker.h"
#include "pkg_simple_runner/widgets/exception_notice.h"

#include "pkg_core/extensions/file_extension.h"
#include "pkg_core/vo/ks_build_version.h"
#include "pkg_core_ui/flux/ks_log_viewer_store.h"
#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_core_ui/widgets/ks_accessible.h"
#include "pkg_state_management/extensions/read_context.h"

#include "ks_platform/clock.h"
#include "ks_platform/exception.h"
#include "ks_platform/file_write_exception.h"
#include "ks_platform/string_util.h"
#include "ks_platform/type_name.h"
#include "ks_platform/uncaught.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <filesystem>

namespace ks
{
namespace
{

constexpr std::uint32_t kExceptionRed = 0xFFDC3545;

std::unique_ptr<BackgroundWorker>& workerSlot()
{
    static std::unique_ptr<BackgroundWorker> worker;
    return worker;
}

} // namespace

// One run of the application's job: its port, its parameters and its texts, kept until the port
// is closed, 5 s after the run's end. It belongs to the application object, not to the
// controller: a run goes on when the runner page goes away, and then logs into the model it
// started with.
class WorkerRunnerController::Run : public QObject
{
public:
    Run(WorkerRunnerController& controller,
        std::shared_ptr<FormParametersProvider> form,
        std::shared_ptr<QueueProvider> queue,
        std::shared_ptr<EventBus> bus,
        std::shared_ptr<const SimpleRunnerText> text)
        : QObject(QCoreApplication::instance())
        , m_controller(&controller)
        , m_context(&controller.widget())
        , m_model(controller.model())
        , m_form(std::move(form))
        , m_queue(std::move(queue))
        , m_bus(std::move(bus))
        , m_text(std::move(text))
        , m_port(new ReceivePort(this))
        , m_fileCalls(controller.m_fileCalls)
        , m_timers(controller.m_timers)
    { }

    void start();

private:
    void ON_Event(const PortMessage& message);
    void onCompleted();
    // Reports a failed run, whatever failed, in one way.
    void ON_Error(const WorkerError& error);
    void end(bool completed);
    // Writes the report of a completed run, its closing lines last; a failure fails the run.
    bool writeReport(const std::vector<KSLogInfo>& closing);
    WorkerRunnerModel& model() const;

    QPointer<WorkerRunnerController> m_controller;
    QPointer<QWidget> m_context;
    std::shared_ptr<WorkerRunnerModel> m_model;
    std::shared_ptr<FormParametersProvider> m_form;
    std::shared_ptr<QueueProvider> m_queue;
    std::shared_ptr<EventBus> m_bus;
    std::shared_ptr<const SimpleRunnerText> m_text;
    ReceivePort* m_port;
    std::unique_ptr<WorkerParameters> m_parameters;
    WholeFileCalls m_fileCalls;
    TimerFactory m_timers;
    // The report of this run, named when it starts: a later Start may have fixed another name by
    // the time this run ends.
    std::filesystem::path m_reportFile;
    Clock::TimePoint m_started;
    bool m_ended = false;
};

void WorkerRunnerController::Run::start()
{
    try {
        m_port->listen([this](const PortMessage& message) { ON_Event(message); });
        const auto worker = read<Worker>(m_context);
        m_parameters = worker->parametersCallback()(m_context, *m_form, WorkerParameters(m_port->sendPort(), m_text));
        if (!m_parameters)
            throw Exception("The worker's parameters callback gave no parameters.");
        if (!m_form->file())
            throw Exception("The form holds no output file.");
        m_reportFile = changeExtension(*m_form->file(), "log");
        deleteSyncIfExists(m_reportFile);
        m_bus->fire(BusyEvent());
        m_bus->fire(ClearEvent());
        const SendPort port = m_port->sendPort();
        port.send(model().logHeader());
        port.send(std::string("."));
        port.send(BreadCrumbItem{"Start", std::nullopt});
        port.send(std::string("Start"));
        port.send(std::string("."));
        m_started = Clock::now();
        backgroundWorker().run(
            worker->callback(), *m_parameters, [this] { onCompleted(); },
            [this](const WorkerError& error) { ON_Error(error); });
    } catch (...) {
        ON_Error(WorkerError::fromException(std::current_exception()));
    }
}

WorkerRunnerModel& WorkerRunnerController::Run::model() const
{
    if (m_controller && m_controller->model())
        return *m_controller->model();
    return *m_model;
}

void WorkerRunnerController::Run::ON_Event(const PortMessage& message)
{
    if (m_controller) {
        m_controller->ON_Event(message);
        return;
    }
    // The runner is gone: the run's own model, bus and the texts of the window's language.
    dispatch(
        message, *m_model, [this]() -> EventBus& { return *m_bus; },
        [this] {
            std::shared_ptr<const SimpleRunnerText> text = m_text;
            if (navigatorKey) {
                try {
                    text = SimpleRunnerText::of(navigatorKey);
                } catch (const std::exception&) { }
            }
            return text->error();
        });
}

void WorkerRunnerController::Run::onCompleted()
{
    try {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_started).count();
        const SimpleRunnerText& text = m_parameters->text();
        // Every line of the job and of Start is in the store by now: the completion arrives on the
        // port behind the job's last message.
        const KSLogViewerStore& store = WorkerRunnerModel::store();
        const bool hasErrors = store.hasErrors();
        const bool hasWarnings = store.hasWarnings();
        // The queue hears of the run's own errors and warnings, without the summary's line.
        std::vector<KSLogInfo> errors = store.errors();
        std::vector<KSLogInfo> warnings = store.warnings();

        // The closing lines say that the run is ready, which holds only once its report is saved:
        // they go into the report first and are shown after it, the same entries in both places.
        std::vector<KSLogInfo> closing{
            KSLogInfo(ErrorSeverity::info, "."),
            KSLogInfo(ErrorSeverity::info, text.readyTimed(getFormattedDuration(elapsed)).toStdString()),
        };
        if (hasErrors || hasWarnings)
            closing.emplace_back(ErrorSeverity::info, ".");
        if (hasErrors)
            closing.emplace_back(ErrorSeverity::error, text.completedWithErrors().toStdString(), true);
        else if (hasWarnings)
            closing.emplace_back(ErrorSeverity::warning, text.completedWithWarnings().toStdString(), true);
        // The run is closed before the busy flag goes off: a Start pressed the moment it does
        // clears the log and may fix another file, which this run's report must not see.
        if (!writeReport(closing))
            return;

        const SendPort port = m_parameters->sendPort();
        port.send(closing[0]);
        port.send(closing[1]);
        port.send(BreadCrumbItem{text.ready().toStdString(), std::nullopt});
        for (std::size_t i = 2; i < closing.size(); ++i)
            port.send(closing[i]);
        m_port->deliverQueued();

        m_queue->setErrors(*m_form, std::move(errors));
        m_queue->setWarnings(*m_form, std::move(warnings));
        // A reader hears how the run went and where its report is first: a reader speaks what it is
        // told in turn, so the ready notice and the focus back on Start follow it and do not cut it.
        const RunSummary outcome = hasErrors ? RunSummary::withErrors
            : hasWarnings                    ? RunSummary::withWarnings
                                             : RunSummary::clean;
        KSAccessible::announce(m_context, text.runCompleted(outcome, m_reportFile), m_timers);
        m_bus->fire(ReadyEvent());
        model().setAborting(false);
        end(true);
    } catch (...) {
        ON_Error(WorkerError::fromException(std::current_exception()));
    }
}

bool WorkerRunnerController::Run::writeReport(const std::vector<KSLogInfo>& closing)
{
    try {
        // The temporaries that a killed write of an earlier report left are this one's to remove:
        // reports differ in the numbers of their names (the moment of the run), nothing else.
        const OwnFileNames reports = [report = m_reportFile.filename().string()](std::string_view name) {
            return sameButForDigits(name, report);
        };
        WorkerRunnerModel::store().writeToFile(m_reportFile, closing, m_fileCalls, reports);
        return true;
    } catch (const FileWriteException& error) {
        // A failed run leaves no report: a file whose folder could not be synced is in place.
        std::error_code ignored;
        std::filesystem::remove(m_reportFile, ignored);
        // One line names the file and the reason, without the stack of an unexpected failure.
        const QString file = QString::fromStdString(error.path().string());
        const QString reason = m_text->fileFailure(error.code(), QString::fromStdString(error.reason()));
        const std::string line = m_text->reportNotSaved(file, reason).toStdString();
        ON_Error(WorkerError(unqualifiedTypeName(typeid(error)), line, line, {}, false));
        return false;
    }
}

void WorkerRunnerController::Run::ON_Error(const WorkerError& error)
{
    model().setAborting(true);
    const SendPort port = m_port->sendPort();
    sendException(port, error);
    port.send(BreadCrumbItem{m_text->error().toStdString(), std::nullopt});
    port.send(std::string("."));
    sendError(port, m_text->error().toStdString());
    sendError(port, m_text->processingAborted().toStdString());
    // In the log before the busy flag goes off, as at the end of a completed run.
    m_port->deliverQueued();
    // A reader hears that the run failed before the ready notice that follows every run.
    KSAccessible::announce(m_context, m_text->processingAborted(), m_timers);
    m_bus->fire(ReadyEvent());
    end(false);
}

void WorkerRunnerController::Run::end(bool completed)
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_controller)
        emit m_controller->runEnded(completed);
    QTimer::singleShot(SimpleRunnerTimings::current().portClose, this, guarded([this] {
                           m_port->close();
                           deleteLater();
                       }));
}

WorkerRunnerController::WorkerRunnerController(QWidget& widget,
                                               FormParametersReader readForm,
                                               const WholeFileCalls& fileCalls)
    : m_widget(&widget)
    , m_readForm(std::move(readForm))
    , m_fileCalls(fileCalls)
{ }

WorkerRunnerController::~WorkerRunnerController()
{
    if (m_model)
        m_model->dispose();
    cancelSubscriptions();
}

void WorkerRunnerController::cancelSubscriptions()
{
    for (auto& subscription : m_subscriptions)
        subscription.cancel();
    m_subscriptions.clear();
}

void WorkerRunnerController::setUp()
{
    m_bus = read<EventBus>(m_widget);
    const auto buildVersion = read<KSBuildVersion>(m_widget);
    m_model = std::make_shared<WorkerRunnerModel>(buildVersion.get());

    cancelSubscriptions();
    // The handlers are called in microtasks; a subscription is cancelled with this object.
    m_subscriptions.push_back(m_bus->on<ExceptionEvent>([this](const ExceptionEvent& e) { ON_Exception(e); }));
    m_subscriptions.push_back(m_bus->on<ClearEvent>([this](const ClearEvent&) { ON_ClearEvent(); }));
    m_subscriptions.push_back(m_bus->on<ForwardToEvent>([this](const ForwardToEvent& e) { ON_ForwardToEvent(e); }));
    m_subscriptions.push_back(m_bus->on<FormErrorEvent>([this](const FormErrorEvent& e) { ON_FormErrorEvent(e); }));
    m_subscriptions.push_back(m_bus->on<FormInfoEvent>([this](const FormInfoEvent& e) { ON_FormInfoEvent(e); }));
    m_subscriptions.push_back(m_bus->on<FormClearEvent>([this](const FormClearEvent&) { ON_ClearEvent(); }));
}

void WorkerRunnerController::ON_Process(const std::shared_ptr<FormParametersProvider>& form,
                                        const std::shared_ptr<QueueProvider>& queue)
{
    form->notifyListeners();
    if (!form->doValidate(m_widget))
        return;
    // A side file that cannot be written ends Start here, before any run.
    form->doWriteToGuiJson();

    auto bus = read<EventBus>(m_widget);
    auto text = SimpleRunnerText::of(m_widget);
    auto* run = new Run(*this, form, queue, std::move(bus), std::move(text));
    run->start();
}

void WorkerRunnerController::ON_Event(const PortMessage& message)
{
    // Looked up in the tree by the messages that use them only: a run sends thousands of entries and
    // progress events a second.
    dispatch(
        message, *m_model, [this]() -> EventBus& { return *read<EventBus>(m_widget); },
        [this] { return SimpleRunnerText::of(m_widget)->error(); });
}

void WorkerRunnerController::dispatch(const PortMessage& message,
                                      WorkerRunnerModel& model,
                                      const std::function<EventBus&()>& bus,
                                      const std::function<QString()>& errorText)
{
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                const bool isError = QString::fromStdString(value).startsWith(errorText());
                for (const std::string& line : splitLines(value)) {
                    const bool bold = isError || line.starts_with('#');
                    model.addLogInfo(KSLogInfo(isError ? ErrorSeverity::error : ErrorSeverity::info, line, bold));
                }
            } else if constexpr (std::is_same_v<T, KSLogInfo>) {
                model.addLogInfo(value);
            } else if constexpr (std::is_same_v<T, BreadCrumbItem>) {
                model.addCrumb(value);
            } else {
                if (value.template as<ClearEvent>()) {
                    model.clear();
                } else if (value.template as<ReadyEvent>()) {
                    // A job that says it is ready ends an aborting state; the runner fires its
                    // own ReadyEvent, so this one is not passed on.
                    model.setAborting(false);
                } else {
                    bus().fire(value.event());
                }
            }
        },
        message);
}

void WorkerRunnerController::ON_Exception(const ExceptionEvent& event)
{
    const WorkerError& error = event.error;
    if (!error.isException()) {
        m_model->addLogInfo(KSLogInfo(ErrorSeverity::error, error.toString()));
        return;
    }
    m_model->addLogInfo(KSLogInfo(ErrorSeverity::error, error.message(), true));
    for (const std::string& line : splitLines(error.stackTrace())) {
        if (!line.empty())
            m_model->addLogInfo(KSLogInfo(ErrorSeverity::error, line));
    }
    showExceptionNotice(m_widget, QString::fromStdString(error.message()));
    m_model->addCrumb(BreadCrumbItem{"Exception", kExceptionRed});
}

void WorkerRunnerController::ON_ClearEvent()
{
    m_model->clear();
}

void WorkerRunnerController::ON_ForwardToEvent(const ForwardToEvent& event)
{
    // Only an application that allows it moves on by itself.
    const auto canForward = read<CanForwardToProvider>(m_widget);
    if (canForward->canForwardTo())
        navigateTo(m_widget, QString::fromStdString(event.route));
}

void WorkerRunnerController::ON_FormErrorEvent(const FormErrorEvent& event)
{
    m_model->addLogInfo(KSLogInfo(ErrorSeverity::error, event.message, true));
}

void WorkerRunnerController::ON_FormInfoEvent(const FormInfoEvent& event)
{
    m_model->addLogInfo(KSLogInfo(ErrorSeverity::info, event.message));
}

QString WorkerRunnerController::getFormattedDuration(std::int64_t milliseconds)
{
    if (milliseconds < 1)
        return "--";
    const std::int64_t hours = milliseconds / 3'600'000;
    const int minutes = static_cast<int>(milliseconds / 60'000 % 60);
    const int seconds = static_cast<int>(milliseconds / 1000 % 60);
    const int micros = static_cast<int>(milliseconds % 1000) * 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%02d:%02d.%06d", static_cast<long long>(hours), minutes, seconds, micros);
    return QString::fromLatin1(text);
}

BackgroundWorker& WorkerRunnerController::backgroundWorker()
{
    auto& worker = workerSlot();
    if (!worker)
        worker = std::make_unique<BackgroundWorker>();
    return *worker;
}

void WorkerRunnerController::stopBackgroundWorker()
{
    if (auto& worker = workerSlot())
        worker->stop();
}

void WorkerRunnerController::closeBackgroundWorker()
{
    // Destroying it stops the running job and joins the thread.
    workerSlot().reset();
}

} // namespace ks
