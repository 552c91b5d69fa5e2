#pragma once

#include "pkg_simple_runner/providers/form_parameters_reader.h"
#include "pkg_simple_runner/vo/port_message.h"
#include "pkg_simple_runner/vo/worker_error.h"

#include "pkg_rate_limit/timer_factory.h"

#include "ks_platform/event_bus.h"
#include "ks_platform/write_file_whole.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace ks
{

class BackgroundWorker;
class ExceptionEvent;
class FormErrorEvent;
class FormInfoEvent;
class ForwardToEvent;
class QueueProvider;
class WorkerRunnerModel;

// The state of the worker runner: its model, its subscriptions on the window's event bus and the
// Start handler that runs the application's job in the background worker and turns what comes
// back into log entries, steps of the trail, progress and events. User-interface thread only.
class WorkerRunnerController : public QObject
{
    Q_OBJECT

public:
    // `widget` is the runner's view in the tree: the context of every provider lookup. The report
    // files are written with `fileCalls` (the system's, but in tests).
    WorkerRunnerController(QWidget& widget,
                           FormParametersReader readForm,
                           const WholeFileCalls& fileCalls = WholeFileCalls::system());
    // Disposes the model and cancels the subscriptions; a run under way goes on.
    ~WorkerRunnerController() override;

    QWidget& widget() const { return *m_widget; }
    const FormParametersReader& readForm() const { return m_readForm; }
    // The current model; none before setUp().
    const std::shared_ptr<WorkerRunnerModel>& model() const { return m_model; }

    // The timers of what a run leaves for a while after it ended (the system's, but in tests): the
    // notification that tells screen readers how it ended. Taken by the runs started after this.
    void setTimerFactory(TimerFactory timers) { m_timers = std::move(timers); }

    // The dependency step: reads the event bus and the build version, makes a new model and
    // subscribes again to the runner's six events.
    void setUp();

    // What Start does: validates the form and, when it answers true, starts a run. It returns once
    // the run has been handed over (or has failed to start); runEnded() tells when it has ended.
    void ON_Process(const std::shared_ptr<FormParametersProvider>& form, const std::shared_ptr<QueueProvider>& queue);

    // The listener of a run's port: one message, handled by its kind.
    void ON_Event(const PortMessage& message);

    // The elapsed-time text: "--" below 1 ms, otherwise h:mm:ss.uuuuuu.
    static QString getFormattedDuration(std::int64_t milliseconds);

    // The window's one background worker, made on first use; closeBackgroundWorker() (the root's
    // disposal) stops and joins it, and the next run makes a new one. stopBackgroundWorker() (the
    // window's close) only asks it to stop, so that the run ends at once, however long the event
    // loop takes to wind down.
    static BackgroundWorker& backgroundWorker();
    static void stopBackgroundWorker();
    static void closeBackgroundWorker();

    // One port message handled against `model` and `bus`; `errorText` is the text with which a
    // text message begins to count as an error ("Error", "Fout"). Each is asked for when needed.
    static void dispatch(const PortMessage& message,
                         WorkerRunnerModel& model,
                         const std::function<EventBus&()>& bus,
                         const std::function<QString()>& errorText);

signals:
    // A run started by this controller has ended: completed, or failed (also when it could not
    // start). Sent after the run's closing lines were sent.
    void runEnded(bool completed);

private:
    class Run;

    void ON_Exception(const ExceptionEvent& event);
    void ON_ClearEvent();
    void ON_ForwardToEvent(const ForwardToEvent& event);
    void ON_FormErrorEvent(const FormErrorEvent& event);
    void ON_FormInfoEvent(const FormInfoEvent& event);
    void cancelSubscriptions();

    QWidget* m_widget;
    FormParametersReader m_readForm;
    WholeFileCalls m_fileCalls;
    TimerFactory m_timers = qtTimerFactory();
    std::shared_ptr<WorkerRunnerModel> m_model;
    std::shared_ptr<EventBus> m_bus;
    std::vector<EventBus::Subscription> m_subscriptions;
};

} // namespace ks
