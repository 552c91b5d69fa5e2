#pragma once

#include "pkg_simple_runner/widgets/worker_runner_controller.h"

#include "pkg_core_ui/wv/ks_stateful_widget_view.h"

#include <QPointer>
#include <QWidget>

namespace ks
{

class KSFilledButton;
class KSLogViewer;
class StepTrail;
class WorkerRunner;

// What the worker runner shows: a bordered panel with the log on top, a line, and a footer bar
// with the step trail and, while no run is busy, the Start button. Refreshes when the form
// parameters, the busy flag, the queue, the model, the form-valid flag or the theme change.
class WorkerRunnerView : public KSStatefulWidgetView<WorkerRunnerController>
{
    Q_OBJECT

public:
    static constexpr QRgb kStartColor = 0xFF198754;

    WorkerRunnerView(WorkerRunnerController& controller, WorkerRunner* runner);

    KSLogViewer* logViewer() const { return m_logViewer; }
    StepTrail* trail() const { return m_trail; }
    KSFilledButton* startButton() const { return m_startButton; }

    void refresh();

protected:
    bool event(QEvent* event) override;

private:
    void ON_Start();
    void applyTheme();
    // Start takes the keyboard focus once it can be pressed: the first time the page shows it (the
    // user comes to the page to press it), and after a run started from it.
    void focusStartWhenReady();

    WorkerRunner* m_runner;
    QWidget* m_panel;
    QWidget* m_logArea;
    QWidget* m_line;
    QWidget* m_footerBar;
    KSLogViewer* m_logViewer;
    StepTrail* m_trail;
    KSFilledButton* m_startButton;
    enum class FocusStart
    {
        no,
        firstTime,
        afterRun
    };
    FocusStart m_focusStart = FocusStart::firstTime;
    // Where hiding Start for a run put the focus.
    QPointer<QWidget> m_focusWhileBusy;
};

} // namespace ks
